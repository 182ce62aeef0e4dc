// Showing and hiding the on-screen joystick by platform and scene, the fire
// values, and keyboard keys that press interface buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiJoystick.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "game/input/KeyButton.h"
#include "game/input/TouchControls.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/UiLayout.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

// Screen point (y up) of a canvas point at the 1280 x 720 default window.
Vec2 Screen(Vec2 canvas) { return {canvas.x + 640, canvas.y + 360}; }

// Builds a joystick under a UiRoot and starts every test with the level scene on Android, a
// combination in which the stick may be shown. Tests change the platform or scene from there.
class TouchControlsTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        input = engine->Get<Input>();
        ASSERT_NE(input, nullptr);
        Object* root = engine->CreateObject("Hud");
        root->AddComponent<UiRoot>();
        Object* o = engine->CreateObject("Joystick", root);
        o->AddComponent<UiSprite>()->size = {200, 200};
        joystick = o->AddComponent<UiJoystick>();
        // With this radius, the 50 units that Hold() drags give an axis of 0.5.
        joystick->radius = 100;
        engine->FlushPending();
        Data::scene = "Level";
        Data::platform = "Android";
    }
    // A finger holding the stick halfway to the right.
    void Hold() {
        input->TouchDown(1, Screen({0, 0}));
        // The touch needs a frame of its own at the centre before it moves, so that the stick
        // takes hold there and then sees a drag.
        RunFrames(1);
        input->TouchMove(1, Screen({50, 0}));
        RunFrames(1);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NEAR(joystick->axis().x, 0.5f, 1e-4f);
    }
    void Hide() {
        // Clears all three flags that Shown() requires, so an activation that restores only some
        // of them is noticed.
        joystick->touchEnabled = false;
        joystick->SetEnabled(false);
        joystick->object().SetActive(false);
    }
    bool Shown() const {
        return joystick->object().activeSelf() && joystick->enabled() && joystick->touchEnabled;
    }

    Input* input = nullptr;
    UiJoystick* joystick = nullptr;
};

TEST_F(TouchControlsTest, TheLevelStoresTheJoystickObjectEvenWhenHidden) {
    Hide();
    // The lookup has to find inactive objects too, since the stick is hidden at this point.
    EXPECT_EQ(TouchControls::StoreScreenJoystick(*engine), joystick);
    EXPECT_EQ(GameData::screenJoystick.get(), joystick);

    engine->DestroyImmediate(&joystick->object());
    // With no joystick left, the stored reference must be cleared and not keep the earlier one.
    EXPECT_EQ(TouchControls::StoreScreenJoystick(*engine), nullptr);
    EXPECT_FALSE(GameData::screenJoystick);
    GameData::ActivateScreenJoystick();  // nothing stored: harmless
    GameData::DeactivateScreenJoystick();
}

TEST_F(TouchControlsTest, ActivateShowsItOnlyInTheLevelOffThePc) {
    struct Case {
        const char* platform;
        const char* scene;
        bool shown;
    };
    for (const Case& c : {Case{"Android", "Level", true}, Case{"WebGL", "Level", true}, Case{"PC", "Level", false},
                          Case{"Android", "Menu", false}}) {
        SCOPED_TRACE(std::string(c.platform) + " in " + c.scene);
        // Needed in every round, because a case that shows the stick would otherwise leave it
        // visible for the next.
        Hide();
        GameData::screenJoystick = joystick;
        Data::platform = c.platform;
        Data::scene = c.scene;
        GameData::ActivateScreenJoystick();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(TouchControlsTest, ActivateAndDeactivateResetTheTouchPosition) {
    GameData::screenJoystick = joystick;
    Hold();
    GameData::ActivateScreenJoystick();  // already shown: the drag is dropped
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(joystick->touchPosition(), Vec2(0, 0));

    // The finger is still down after the dropped drag; it has to lift before Hold() can start a
    // new touch with the same id.
    input->TouchUp(1, Screen({50, 0}));
    RunFrames(1);
    Hold();
    GameData::DeactivateScreenJoystick();
    EXPECT_FALSE(joystick->object().activeSelf());
    EXPECT_FALSE(joystick->enabled());
    EXPECT_FALSE(joystick->touchEnabled);
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(joystick->axis(), Vec2(0, 0));
}

TEST_F(TouchControlsTest, DeactivateReleasesBothFireValuesOffThePcInAnyScene) {
    GameData::screenJoystick = joystick;
    // Unlike activation, which needs the level scene, hiding and releasing must work in the menu
    // as well.
    for (const char* scene : {"Level", "Menu"}) {
        SCOPED_TRACE(scene);
        Data::scene = scene;
        // The previous round left the object inactive, and the last check means something only if
        // it starts active.
        joystick->object().SetActive(true);
        TouchControls::FireButton("PrimaryFireButton", true);
        TouchControls::FireButton("SecondaryFireButton", true);
        GameData::DeactivateScreenJoystick();
        EXPECT_EQ(GameData::touchPrimaryFire, 0);
        EXPECT_EQ(GameData::touchSecondaryFire, 0);
        EXPECT_FALSE(joystick->object().activeSelf());
    }
}

TEST_F(TouchControlsTest, OnThePcNeitherOperationTouchesTheJoystickOrTheFireValues) {
    Data::platform = "PC";
    GameData::screenJoystick = joystick;
    Hold();
    // Set directly, so that a release by DeactivateScreenJoystick would show as a change to 0.
    GameData::touchPrimaryFire = GameData::touchSecondaryFire = 1;
    GameData::DeactivateScreenJoystick();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(joystick->held());
    EXPECT_EQ(GameData::touchPrimaryFire, 1);
    EXPECT_EQ(GameData::touchSecondaryFire, 1);

    Hide();
    GameData::ActivateScreenJoystick();
    EXPECT_FALSE(joystick->object().activeSelf());
}

TEST_F(TouchControlsTest, TheHudLayoutCarriesAHiddenJoystickThatTouchesDriveOnceShown) {
    // Removes the fixture's own stick, so the lookup below can only find the one from the layout
    // file.
    engine->DestroyImmediate(&joystick->object());
    Object* hud = UiLayout::BuildFile(*engine, content::AssetsDir() + "/ui/InterfacePanel.txt",
                                      engine->Find("Hud"));
    engine->FlushPending();
    UiJoystick* stick = TouchControls::StoreScreenJoystick(*engine);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(&stick->object(), hud->FindChild("TouchControls/Joystick"));
    EXPECT_FALSE(stick->object().activeSelf());
    EXPECT_EQ(stick->feedHorizontal, "Horizontal");
    EXPECT_EQ(stick->feedVertical, "Vertical");
    EXPECT_NE(stick->object().GetComponent<UiCollider>(), nullptr);

    GameData::ActivateScreenJoystick();
    RunFrames(1);  // the root places the anchored stick
    ASSERT_TRUE(stick->object().activeSelf());
    // Read after the frame above, because the anchored position is not final before it.
    Vec3 at = stick->transform().Position();
    input->TouchDown(1, Screen({at.x, at.y}));
    RunFrames(1);
    // A drag straight up by the full radius should give an axis of (0, 1) and move the knob by the
    // same distance.
    input->TouchMove(1, Screen({at.x, at.y + stick->radius}));
    RunFrames(1);
    EXPECT_NEAR(stick->axis().x, 0, 1e-3f);
    EXPECT_NEAR(stick->axis().y, 1, 1e-3f);
    Object* knob = hud->FindChild("TouchControls/Joystick/Knob");
    EXPECT_NEAR(knob->transform().localPosition.y, stick->radius, 1e-3f);
}

TEST_F(TouchControlsTest, FireButtonsSetTheirValueWhileHeld) {
    EXPECT_TRUE(TouchControls::FireButton("PrimaryFireButton", true));
    EXPECT_EQ(GameData::touchPrimaryFire, 1);
    EXPECT_EQ(GameData::touchSecondaryFire, 0);
    EXPECT_TRUE(TouchControls::FireButton("SecondaryFireButton", true));
    EXPECT_TRUE(TouchControls::FireButton("PrimaryFireButton", false));
    EXPECT_EQ(GameData::touchPrimaryFire, 0);
    EXPECT_EQ(GameData::touchSecondaryFire, 1);
    // The result tells whether the name was a fire button. For another name nothing changes, so
    // the secondary value stays at 1.
    EXPECT_FALSE(TouchControls::FireButton("PauseButton", true));
    EXPECT_EQ(GameData::touchSecondaryFire, 1);
}

// Stands in for the interface controller: notes every button it is sent.
class RecordingInterface : public InterfaceScript {
public:
    std::vector<std::string> pressed;
    // Only records the name, so no real button action runs during these tests.
    void OnButton(Object* aButton) override { pressed.push_back(aButton->name); }
};

// Sets up a recording controller and one button with a KeyButton on it. The controller's object is
// called "Interface" because the key button finds it by that name.
class KeyButtonTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        input = engine->Get<Input>();
        ASSERT_NE(input, nullptr);
        controller = engine->CreateObject("Interface")->AddComponent<RecordingInterface>();
        Object* b = engine->CreateObject("ResumeButton");
        b->AddComponent<UiButton>();
        keyButton = b->AddComponent<KeyButton>();
        engine->FlushPending();
    }
    // One frame per change, so the press and the release are seen as separate events.
    void Key(const char* name, bool down) {
        input->SetKey(name, down);
        RunFrames(1);
    }
    int Presses() const { return static_cast<int>(controller->pressed.size()); }

    Input* input = nullptr;
    RecordingInterface* controller = nullptr;
    KeyButton* keyButton = nullptr;
};

TEST_F(KeyButtonTest, ByDefaultTheSpaceKeyPressesOnReleaseNotOnPress) {
    LogCapture log;
    Key("space", true);
    // The key has now been down for three frames, and holding it must not count as a press.
    RunFrames(2);
    EXPECT_EQ(Presses(), 0);
    Key("space", false);
    EXPECT_EQ(controller->pressed, std::vector<std::string>{"ResumeButton"});
    // The reference was not set by the fixture; the key button found the controller itself.
    EXPECT_EQ(keyButton->interfaceScript.get(), controller);
    EXPECT_EQ(log.Count("Keybutton: ResumeButton"), 1);
    RunFrames(2);
    EXPECT_EQ(Presses(), 1);

    // Escape, Backspace and Return do nothing until their flag is set.
    for (const char* k : {"escape", "backspace", "return"}) {
        Key(k, true);
        Key(k, false);
    }
    EXPECT_EQ(Presses(), 1);
}

TEST_F(KeyButtonTest, AKeyHeldFromBeforeTheButtonShowedDoesNotPressItOnRelease) {
    keyButton->object().SetActive(false);
    Key("space", true);
    keyButton->object().SetActive(true);  // the next panel comes up with the key still down
    RunFrames(1);
    // The button did not see this key go down, so the release does not belong to it.
    Key("space", false);
    EXPECT_EQ(Presses(), 0);
    // Hidden between down and up: no press either.
    Key("space", true);
    keyButton->object().SetActive(false);
    RunFrames(1);
    keyButton->object().SetActive(true);
    Key("space", false);
    EXPECT_EQ(Presses(), 0);
    // A complete press and release afterwards shows that the ignored ones left the button working.
    Key("space", true);
    Key("space", false);
    EXPECT_EQ(Presses(), 1);
}

TEST_F(KeyButtonTest, EscapeBackspaceAndReturnPressOnTheWayDown) {
    struct Case {
        const char* key;
        // A pointer to member lets the table name the flag that belongs to each key.
        bool KeyButton::*flag;
    };
    // Switches off the default release key, leaving only the flag under test.
    keyButton->stringKey = false;
    for (const Case& c : {Case{"escape", &KeyButton::escapeKey}, Case{"backspace", &KeyButton::backspaceKey},
                          Case{"return", &KeyButton::returnKey}}) {
        SCOPED_TRACE(c.key);
        keyButton->*c.flag = true;
        int before = Presses();
        Key(c.key, true);
        EXPECT_EQ(Presses(), before + 1);
        Key(c.key, false);
        RunFrames(1);
        EXPECT_EQ(Presses(), before + 1);
        // Cleared so that the next case runs with its own flag alone.
        keyButton->*c.flag = false;
    }
}

TEST_F(KeyButtonTest, SeveralKeysInOneFrameEachPressAndAnyKeyNameServes) {
    keyButton->key = "p";
    keyButton->escapeKey = keyButton->returnKey = true;
    input->SetKey("p", true);
    // "p" acts on release, so it must be down for a frame before the one being tested.
    RunFrames(1);
    input->SetKey("p", false);
    input->SetKey("escape", true);
    input->SetKey("return", true);
    input->SetKey("space", true);
    RunFrames(1);
    // One press each from the release of "p", from escape and from return. Space adds none, since
    // key now names "p".
    EXPECT_EQ(Presses(), 3);
}

TEST_F(KeyButtonTest, WithoutAButtonComponentNoLogLineAndWithoutAnInterfaceAWarning) {
    Object* plain = engine->CreateObject("Shortcut");
    auto* shortcut = plain->AddComponent<KeyButton>();
    engine->FlushPending();
    LogCapture log;
    // Called directly, without a key. The controller is still told although the object has no
    // UiButton; only the log line is left out.
    shortcut->Press();
    EXPECT_EQ(controller->pressed, std::vector<std::string>{"Shortcut"});
    EXPECT_FALSE(log.Contains("Keybutton: Shortcut"));

    controller->object().SetActive(false);  // no active "Interface" to find
    shortcut->Press();
    EXPECT_EQ(Presses(), 1);
    // The first Press had found the controller, but once that is inactive the old reference must
    // not be used: no press is added and the reference ends up empty.
    EXPECT_FALSE(shortcut->interfaceScript);
    EXPECT_TRUE(log.Contains("no interface controller for Shortcut"));
}

}  // namespace
}  // namespace wk::game
