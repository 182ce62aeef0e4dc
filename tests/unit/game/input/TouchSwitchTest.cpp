// The on-screen race controls give way to keys and pads on a touch platform
// and come back with a touch, only while the race has them on (the PC's
// case, where they wait for a first touch, is in InterfacePanelTest).
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/UiJoystick.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/input/TouchSwitch.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

class TouchSwitchTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        input = engine->Get<Input>();
        Object* root = engine->CreateObject("Hud");
        root->AddComponent<UiRoot>();
        Object* o = engine->CreateObject("Joystick", root);
        o->AddComponent<UiSprite>()->size = {200, 200};
        joystick = o->AddComponent<UiJoystick>();
        touchSwitch = engine->CreateObject("Level")->AddComponent<TouchSwitch>();
        engine->FlushPending();
        Data::scene = "Level";
        Data::platform = "Touch";
        GameData::screenJoystick = joystick;
        GameData::ActivateScreenJoystick();
        RunFrames(1);
    }
    bool Shown() const { return joystick->object().activeSelf() && joystick->enabled() && joystick->touchEnabled; }
    void Key() {
        input->SetKey("up", true);
        RunFrames(1);
        input->SetKey("up", false);
        RunFrames(1);
    }
    void Tap() {
        input->TouchDown(7, {900, 300});
        RunFrames(1);
        input->TouchUp(7, {900, 300});
        RunFrames(1);
    }
    Input* input = nullptr;
    UiJoystick* joystick = nullptr;
    TouchSwitch* touchSwitch = nullptr;
};

TEST_F(TouchSwitchTest, AKeyHidesTheControlsAndReleasesFireAndATouchBringsThemBack) {
    ASSERT_TRUE(Shown());
    GameData::touchPrimaryFire = 1;
    Key();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(touchSwitch->touchInUse());
    EXPECT_EQ(GameData::touchPrimaryFire, 0);
    Tap();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(touchSwitch->touchInUse());
}

TEST_F(TouchSwitchTest, AfterAKeyTheRaceTurningThemOnDoesNotShowThem) {
    Key();
    GameData::DeactivateScreenJoystick();
    GameData::ActivateScreenJoystick();  // the countdown ends while the keyboard drives
    RunFrames(1);
    EXPECT_FALSE(Shown());
    Tap();
    EXPECT_TRUE(Shown());
}

TEST_F(TouchSwitchTest, ATouchDoesNotShowWhatTheRaceHasOff) {
    Key();
    GameData::DeactivateScreenJoystick();  // paused, or the race is over
    Tap();
    EXPECT_FALSE(Shown());
    GameData::ActivateScreenJoystick();
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace wk::game
