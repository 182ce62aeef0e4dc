// The visual options switch the quality level by the detail setting, and
// full screen goes through the window.
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/render/QualitySettings.h"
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
    for (bool high : {true, false, true}) {
        Data::highDetails = high;
        Options::SetVisuals();
        EXPECT_EQ(QualitySettings::Current().name, high ? "Fantastic" : "Very Low");
    }
}

TEST_F(OptionsTest, FullScreenTogglesAtTheChosenResolution) {
    bool full = false;
    std::vector<std::string> calls;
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
