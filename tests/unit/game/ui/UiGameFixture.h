#pragma once
// A headless engine with input, the interface set up (fonts, atlas,
// templates, texts), a root holding "FadePanel", and an "Interface" object
// that records the messages it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/InterfaceSetup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"
#include "game/data/Data.h"

namespace wk::test {

struct MessageLog : Behaviour {
    std::vector<std::string> received;
    double lastAt = -1;
    void Awake() override {
        for (const char* m : {"QuitGame", "RetryGame", "LoadTrack", "UnpauseFade", "DestroyMe"})
            RegisterMessage(m, [this, m] {
                received.push_back(m);
                lastAt = engine().time().unscaledTime;
            });
    }
};

class UiGameFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;

    void SetUp() override {
        game::Data::ResetForTests();
        engine.MakeActive();
        engine.AddService<Input>();
        content::SetUpInterface(engine);
        root = engine.CreateObject("UiRoot");
        root->AddComponent<UiRoot>();
        fadePanel = engine.CreateObject("FadePanel", root);
        fadePanel->AddComponent<UiPanel>()->depth = 1000;
        fadePanel->layer = 8;
        interface = engine.CreateObject("Interface")->AddComponent<MessageLog>();
        engine.FlushPending();
    }
    void TearDown() override { game::Data::ResetForTests(); }
    // Runs frames of kStep seconds until `seconds` have passed since the test began.
    void RunTo(double seconds) {
        while (engine.time().unscaledTime + kStep * 0.5 < seconds) engine.RunFrame(kStep);
    }
    double Now() const { return engine.time().unscaledTime; }

    Engine engine;
    Object* root = nullptr;
    Object* fadePanel = nullptr;
    MessageLog* interface = nullptr;
};

}  // namespace wk::test
