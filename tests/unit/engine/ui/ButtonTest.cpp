/*
 * Drives buttons with simulated mouse and touch input and checks which messages reach a listening
 * component. Input is set first and then a frame is run, in which the interface finds what lies
 * under the pointer and sends its messages. The listener notes each message as text, so a test can
 * compare the whole sequence, order included. Buttons are placed in canvas units around the centre
 * and converted to screen points for the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiSprite.h"

using namespace wk;

namespace {

// Stands in for the game's interface controller on the object "Interface".
struct Controller : Behaviour {
    std::vector<std::string> events;
    void Awake() override {
        auto note = [this](const char* kind) {
            return [this, kind](const MessageArg& a) {
                // Yields null when the message carries something other than an object; such a
                // message is noted with "?" instead of a name.
                Object* const* o = std::get_if<Object*>(&a);
                events.push_back(std::string(kind) + ":" + (o && *o ? (*o)->name : "?"));
            };
        };
        RegisterMessage("OnButton", note("press"));
        RegisterMessage("OnReleaseButton", note("release"));
        RegisterMessage("OnRollOver", note("over"));
    }
};

class ButtonTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The object's name matters: the buttons find their target by name, and the tests that
        // expect messages leave the default target in place.
        controller = engine.CreateObject("Interface")->AddComponent<Controller>();
    }
    // The collider gets no size here; the area that takes hits follows the size of the sprite.
    UiButton* MakeButton(const std::string& name, Vec2 at, Vec2 size, int depth = 0) {
        Object* o = Child(name, at);
        auto* s = o->AddComponent<UiSprite>();
        s->size = size;
        s->depth = depth;
        o->AddComponent<UiCollider>();
        return o->AddComponent<UiButton>();
    }
    // Screen point (y up) of a canvas point at the 1280 x 720 default window.
    static Vec2 Screen(Vec2 canvas) { return {canvas.x + 640, canvas.y + 360}; }
    // Press and release each get a frame of their own so that both changes are noticed. A click on
    // a button not yet hovered therefore notes three events: over, press and release.
    void Click(Vec2 canvas) {
        input->SetMousePosition(Screen(canvas));
        input->SetMouseButton(0, true);
        Frame();
        input->SetMouseButton(0, false);
        Frame();
    }
    Controller* controller = nullptr;
};

}  // namespace

TEST_F(ButtonTest, MouseHoverPressAndReleaseSendTheButtonObjectByName) {
    MakeButton("PlayButton", {100, 50}, {200, 80});
    input->SetMousePosition(Screen({-400, -300}));
    Frame();
    EXPECT_TRUE(controller->events.empty());

    // The button spans x 0 to 200 and y 10 to 90, so (180, 80) is inside by 20 and 10 units.
    input->SetMousePosition(Screen({180, 80}));  // inside, near the corner
    Frame();
    Frame();  // staying over it does not roll over again
    Click({180, 80});
    std::vector<std::string> expected{"over:PlayButton", "press:PlayButton", "release:PlayButton"};
    EXPECT_EQ(controller->events, expected);
}

TEST_F(ButtonTest, TouchesPressButtonsIndependently) {
    MakeButton("PrimaryFireButton", {500, -250}, {120, 120});
    MakeButton("SecondaryFireButton", {350, -250}, {120, 120});
    input->TouchDown(1, Screen({500, -250}));
    Frame();
    input->TouchDown(2, Screen({350, -250}));
    Frame();
    input->TouchUp(1, Screen({500, -250}));
    Frame();
    // The release goes to the button that this touch pressed, not to whatever is under the finger
    // now. Touches send no roll over, so the list below has none.
    input->TouchUp(2, Screen({0, 0}));  // released after sliding off: still a release
    Frame();
    std::vector<std::string> expected{"press:PrimaryFireButton", "press:SecondaryFireButton",
                                      "release:PrimaryFireButton", "release:SecondaryFireButton"};
    EXPECT_EQ(controller->events, expected);
}

TEST_F(ButtonTest, TheTopmostColliderTakesThePressAndBlocksTheOneBelow) {
    MakeButton("Below", {0, 0}, {300, 300}, 1);
    MakeButton("Above", {0, 0}, {100, 100}, 5);
    Click({10, 10});
    // Outside the upper button, which reaches 50 from the centre, but inside the lower one, which
    // reaches 150.
    Click({120, 120});
    std::vector<std::string> expected{"over:Above", "press:Above", "release:Above",
                                      "over:Below", "press:Below", "release:Below"};
    EXPECT_EQ(controller->events, expected);
}

TEST_F(ButtonTest, DisabledColliderOrButtonTakesNoPress) {
    UiButton* locked = MakeButton("WesternTrack1Button", {0, 0}, {200, 200});
    locked->GetComponent<UiCollider>()->SetEnabled(false);
    Click({0, 0});
    EXPECT_TRUE(controller->events.empty());
    EXPECT_FALSE(root->PointerOver());

    locked->GetComponent<UiCollider>()->SetEnabled(true);
    // The two switches differ: without its collider the button is not hit at all, while a disabled
    // button with a live collider still counts as interface under the pointer.
    locked->SetEnabled(false);  // a selected settings button: hit, but silent
    Click({0, 0});
    EXPECT_TRUE(controller->events.empty());
    EXPECT_TRUE(input->PointerOverUi());

    locked->SetEnabled(true);
    Click({0, 0});
    // The pointer has not moved since the last click, yet enabling the button again brings a fresh
    // roll over as well as the press and release.
    EXPECT_EQ(controller->events.size(), 3u);
}

TEST_F(ButtonTest, HiddenButtonsAndAMissingTargetAreHarmless) {
    UiButton* b = MakeButton("PauseButton", {0, 0}, {100, 100});
    b->object().SetActive(false);
    Click({0, 0});
    EXPECT_TRUE(controller->events.empty());

    b->object().SetActive(true);
    b->targetName = "NoSuchObject";
    LogCapture log;
    Click({0, 0});
    EXPECT_TRUE(controller->events.empty());
    // A click would send three messages, but the missing target is reported once.
    EXPECT_EQ(log.Count("Button PauseButton has no target object \"NoSuchObject\""), 1);
}

TEST_F(ButtonTest, ButtonsUnderScaledAndRotatedParentsHitWhereTheyAreDrawn) {
    Object* panel = Child("Panel", {200, 0});
    panel->transform().localScale = {0.5f, 0.5f, 1};
    panel->transform().localRotation = Quat::Euler(0, 0, 90);
    // Passing false keeps the local position, so the button sits at the panel's origin and takes
    // on its scale and rotation.
    MakeButton("Inner", {0, 0}, {100, 40})->object().SetParent(panel, false);
    // Halved and turned a quarter: 20 wide and 50 tall around (200, 0).
    Click({212, 0});
    // The button covers x 190 to 210. Without the quarter turn it would reach from 175 to 225 and
    // this click would hit.
    EXPECT_TRUE(controller->events.empty());
    Click({205, 22});
    EXPECT_EQ(controller->events.size(), 3u);
}
