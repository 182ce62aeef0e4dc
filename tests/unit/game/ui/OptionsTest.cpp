// The visual options switch the quality level by the detail setting, and
// full screen goes through the window.
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"
#include "game/ui/OptionsPanel.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

class OptionsTest : public test::GameFixture {
protected:
    void TearDown() override {
        Platform::SetDisplay(nullptr, nullptr);
        QualitySettings::Reset();
        GameFixture::TearDown();
    }
};

TEST_F(OptionsTest, DetailsChooseTheQualityLevelByName) {
    // The third pass goes back to high, so the switch is checked in both directions and not just
    // once from the starting level.
    for (bool high : {true, false, true}) {
        Data::highDetails = high;
        Options::SetVisuals();
        EXPECT_EQ(QualitySettings::Current().name, high ? "Fantastic" : "Very Low");
    }
}

TEST_F(OptionsTest, OffTheDesktopTheStripHidesItsDesktopButtonsAndClosesUp) {
    // The strip as the layout builds it: six buttons 96 apart on a 600-wide backdrop.
    Object* panel = engine->CreateObject("OptionsPanel");
    auto* strip = panel->AddComponent<OptionsPanel>();
    Object* backdrop = engine->CreateObject("Strip", panel);
    strip->strip = backdrop->AddComponent<UiWidget>();
    strip->strip->SetDimensions(600, 104);
    Ref<UiSprite>* buttons[] = {&strip->AchievementsButton, &strip->HelpButton, &strip->AudioToggleButton,
                                &strip->QualityToggleButton, &strip->FullscreenToggleButton, &strip->LeaderboardsButton};
    for (int i = 0; i < 6; ++i) {
        Object* b = engine->CreateObject("Button" + std::to_string(i), panel);
        // The centres run -240, -144, -48, 48, 144, 240, symmetric about the middle of the
        // backdrop.
        b->transform().localPosition = {-240.0f + 96.0f * static_cast<float>(i), 0, 0};
        *buttons[i] = b->AddComponent<UiSprite>();
    }
    Data::platform = "Touch";
    RunFrames(2);
    for (int i : {3, 4, 5}) EXPECT_FALSE((*buttons[i])->object().activeSelf()) << i;
    for (int i : {0, 1, 2}) {
        EXPECT_TRUE((*buttons[i])->object().activeSelf()) << i;
        // The three buttons left keep their spacing of 96 but are centred anew, at -96, 0 and 96.
        EXPECT_FLOAT_EQ((*buttons[i])->object().transform().localPosition.x, -96.0f + 96.0f * static_cast<float>(i)) << i;
    }
    // The width follows the same rule as the full strip, 6 * 96 + 24 = 600, so three buttons give
    // 312.
    EXPECT_FLOAT_EQ(strip->strip->width(), 3 * 96 + 24);
}

TEST_F(OptionsTest, FullScreenTogglesAtTheChosenResolution) {
    bool full = false;
    std::vector<std::string> calls;
    // Both functions capture locals of this test by reference, so they must be detached before it
    // returns.
    Platform::SetDisplay(
        [&](bool on, int w, int h) {
            calls.push_back((on ? "on " : "off ") + std::to_string(w) + "x" + std::to_string(h));
            full = on;
            return true;
        },
        [&] { return full; });
    Data::fullScreenWidth = 1920;
    Data::fullScreenHeight = 1080;
    Options::ToggleFullScreen();
    Options::ToggleFullScreen();
    EXPECT_EQ(calls, (std::vector<std::string>{"on 1920x1080", "off 0x0"}));
    Platform::SetDisplay(nullptr, nullptr);
    EXPECT_NO_THROW(Options::ToggleFullScreen()) << "without a window nothing happens";
}

}  // namespace
}  // namespace wk::game
