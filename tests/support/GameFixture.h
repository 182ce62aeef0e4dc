/*
 * Gives a test a running game: SetUp names a store folder after the process id and the test,
 * empties it, resets the stores and only then builds the engine and its content. Tests then step
 * time by hand in frames of 1/60, through RunFrames, RunUntil or BootToMenu. TearDown goes the
 * other way, engine first.
 */
#pragma once
// A fresh headless engine with the game's content, its own empty store
// folder, and every class-level store reset, per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/data/StartUpCode.h"
#include "game/data/UserData.h"
#include "game/ui/Options.h"

namespace wk::test {

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        storeFolder = (std::filesystem::temp_directory_path() / ("wildkart-tests-" + std::to_string(::getpid())) /
                       (std::string(info->test_suite_name()) + "." + info->name()))
                          .string();
        std::filesystem::remove_all(storeFolder);
        // Needs storeFolder already set, as it hands that path to UserData, and comes before
        // SetUpGame so that content starts on reset stores.
        ResetStores();
        engine = std::make_unique<Engine>();
        engine->MakeActive();
        content::SetUpGame(*engine);
    }

    void TearDown() override {
        // The engine goes before the stores are reset and the folder removed, so its destruction
        // still finds both in place.
        engine.reset();
        ResetStores();
        std::filesystem::remove_all(storeFolder);
        std::error_code ignored;  // the process's folder goes once it is empty
        std::filesystem::remove(std::filesystem::path(storeFolder).parent_path(), ignored);
    }

    void ResetStores() {
        game::Data::ResetForTests();
        game::GameData::ResetForTests();
        game::Scripts::ResetForTests();
        game::StartUpCode::ResetForTests();
        game::Options::setVisualsCalls = 0;
        game::Options::fullScreenToggles = 0;
        game::UserData::UseStoreFolder(storeFolder);
    }

    // Runs frames until `done` holds (true) or `maxFrames` pass (false).
    template <class Pred>
    bool RunUntil(Pred done, int maxFrames = 60 * 20) {
        // The default of 60 * 20 is 1200 frames, or 20 seconds of game time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->RunFrame(kFrame);
        }
        // One more look after the last frame, so a condition met by that frame counts, and
        // maxFrames 0 still tests once.
        return done();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }
    double Now() const { return engine->time().time; }

    bool BootToMenu(std::string* error = nullptr) { return content::BootToMenu(*engine, kFrame, 60 * 20, error); }

    std::string storeFolder;
    std::unique_ptr<Engine> engine;
};

}  // namespace wk::test
