// The game's own boot drawn offscreen with GL: the loading screen readies
// the race's programs, the atlas and sounds within its second, and that
// second is still a second. Skipped with a message when no GL context opens.
#include <gtest/gtest.h>

#include "content/scenes/LoadingWarmUp.h"
#include "engine/app/Application.h"
#include "game/data/MenuScript.h"
#include "support/GameFixture.h"

namespace wk::test {
namespace {

class LoadingWarmUpPictures : public GameFixture {};

TEST_F(LoadingWarmUpPictures, TheLoadingScreenReadiesTheRaceWithinItsSecondAndKeepsItsLength) {
    AppConfig config;
    config.mode = AppMode::Offscreen;
    config.width = 320;
    config.height = 180;
    Application app(*engine, config);
    std::string error;
    if (!app.Open(&error)) GTEST_SKIP() << "no GL picture can be drawn here: " << error;
    LogCapture log;
    engine->scenes().LoadImmediately("Boot", false);
    int loadingFrames = 0;
    bool readyBeforeMenu = false;
    for (int frame = 0; frame < 600 && !engine->FindObjectOfType<game::MenuScript>(); ++frame) {
        app.Run(1);
        if (engine->scenes().ActiveScene() != "Loading") continue;
        ++loadingFrames;
        if (auto* warmUp = engine->FindObjectOfType<content::LoadingWarmUp>()) readyBeforeMenu = warmUp->done();
    }
    ASSERT_NE(engine->FindObjectOfType<game::MenuScript>(), nullptr);
    EXPECT_TRUE(readyBeforeMenu);
    // A second of frames at 1/60 s (the first one's frame time came before it).
    EXPECT_NEAR(loadingFrames, 61, 1);
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace wk::test
