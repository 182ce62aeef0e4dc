#include <gtest/gtest.h>

#include <cmath>

#include "UiTestFixture.h"
#include "engine/ui/UiJoystick.h"
#include "engine/ui/UiSprite.h"

using namespace wk;

namespace {

constexpr Vec2 kAt{-400, -200};  // the stick's centre on the canvas
constexpr float kRadius = 80;

class JoystickTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Object* o = Child("Joystick", kAt);
        o->AddComponent<UiSprite>()->size = {200, 200};
        knob = Child("Knob", {0, 0}, o);
        knob->AddComponent<UiSprite>()->size = {90, 90};
        stick = o->AddComponent<UiJoystick>();
        stick->radius = kRadius;
        engine.FlushPending();
    }
    // Screen point (y up) of a canvas point at the 1280 x 720 default window.
    static Vec2 Screen(Vec2 canvas) { return {canvas.x + 640, canvas.y + 360}; }
    static Vec2 Off(Vec2 d) { return Screen({kAt.x + d.x, kAt.y + d.y}); }
    Vec2 KnobAt() const { return {knob->transform().localPosition.x, knob->transform().localPosition.y}; }
    void ExpectAxis(Vec2 expected) {
        EXPECT_NEAR(stick->axis().x, expected.x, 1e-4f);
        EXPECT_NEAR(stick->axis().y, expected.y, 1e-4f);
    }
    void DefineKeyAxis(std::string name, std::string positive, std::string negative) {
        AxisSpec spec;
        spec.name = std::move(name);
        spec.positiveKey = std::move(positive);
        spec.negativeKey = std::move(negative);
        spec.sensitivity = spec.gravity = 0;  // keys move the value at once
        input->DefineAxis(spec);
    }

    UiJoystick* stick = nullptr;
    Object* knob = nullptr;
};

}  // namespace

TEST_F(JoystickTest, ATouchDragsTheKnobWithinTheRadiusAndReleaseCentresIt) {
    input->TouchDown(7, Off({0, 0}));
    Frame();
    EXPECT_TRUE(stick->held());
    ExpectAxis({0, 0});

    input->TouchMove(7, Off({40, -20}));
    Frame();
    ExpectAxis({0.5f, -0.25f});
    EXPECT_EQ(KnobAt(), Vec2(40, -20));

    // Far past the rim along (3, 4): clamped to the radius in that direction.
    input->TouchMove(7, Off({300, 400}));
    Frame();
    ExpectAxis({0.6f, 0.8f});
    EXPECT_NEAR(KnobAt().Length(), kRadius, 1e-3f);
    input->TouchMove(7, Off({-500, 0}));
    Frame();
    ExpectAxis({-1, 0});

    input->TouchUp(7, Off({-500, 0}));
    Frame();
    EXPECT_FALSE(stick->held());
    ExpectAxis({0, 0});
    EXPECT_EQ(KnobAt(), Vec2(0, 0));
}

TEST_F(JoystickTest, TheMouseDragsItWhileNoFingerIsDown) {
    input->SetMousePosition(Off({20, 60}));
    input->SetMouseButton(0, true);
    Frame();
    ExpectAxis({0.25f, 0.75f});
    input->SetMousePosition(Off({0, -40}));
    Frame();
    ExpectAxis({0, -0.5f});
    input->SetMouseButton(0, false);
    Frame();
    ExpectAxis({0, 0});
}

TEST_F(JoystickTest, OnlyAPointerThatBeginsInsideTheAreaTakesIt) {
    // The area is the base sprite: 200 x 200 around the centre.
    input->TouchDown(1, Off({120, 0}));
    Frame();
    input->TouchMove(1, Off({10, 0}));  // slid in from outside: still not the stick's
    Frame();
    EXPECT_FALSE(stick->held());
    ExpectAxis({0, 0});

    input->TouchDown(2, Off({-90, 90}));  // a corner of the area
    Frame();
    input->TouchDown(3, Off({40, 0}));  // a second finger inside does not steal it
    Frame();
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->axis().x, -std::sqrt(0.5f), 1e-4f);
    input->TouchUp(3, Off({40, 0}));
    input->TouchUp(1, Off({10, 0}));
    Frame();
    EXPECT_TRUE(stick->held());

    input->SetMousePosition(Off({150, 0}));  // mouse outside: ignored
    input->TouchUp(2, Off({0, 0}));
    Frame();
    input->SetMouseButton(0, true);
    Frame();
    EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, ADisabledStickIgnoresTouchesAndDropsTheOneItHeld) {
    for (bool useFlag : {true, false}) {
        SCOPED_TRACE(useFlag ? "touchEnabled cleared" : "component disabled");
        input->TouchDown(1, Off({40, 0}));
        Frame();
        ASSERT_TRUE(stick->held());
        if (useFlag)
            stick->touchEnabled = false;
        else
            stick->SetEnabled(false);
        Frame();
        EXPECT_FALSE(stick->held());
        ExpectAxis({0, 0});
        EXPECT_EQ(KnobAt(), Vec2(0, 0));
        input->TouchUp(1, Off({40, 0}));
        Frame();

        input->TouchDown(2, Off({-40, 0}));
        Frame();
        EXPECT_FALSE(stick->held());
        ExpectAxis({0, 0});
        input->TouchUp(2, Off({-40, 0}));
        Frame();
        stick->touchEnabled = true;
        stick->SetEnabled(true);
    }
}

TEST_F(JoystickTest, ResetCentresAndTheSameFingerDoesNotRetakeIt) {
    input->TouchDown(4, Off({0, 0}));
    Frame();
    input->TouchMove(4, Off({0, 80}));
    Frame();
    ExpectAxis({0, 1});
    stick->ResetTouchPosition();
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->touchPosition(), Vec2(0, 0));
    EXPECT_EQ(KnobAt(), Vec2(0, 0));
    input->TouchMove(4, Off({60, 0}));
    Frame();
    ExpectAxis({0, 0});
    input->TouchUp(4, Off({60, 0}));
    input->TouchDown(5, Off({-20, 0}));
    Frame();
    ExpectAxis({-0.25f, 0});
}

TEST_F(JoystickTest, UnderAScaledParentTheDragIsMeasuredInTheStickOwnUnits) {
    Object* holder = Child("Holder", {300, 100});
    holder->transform().localScale = {0.5f, 0.5f, 1};
    stick->object().SetParent(holder, false);
    stick->transform().localPosition = {0, 0, 0};
    // Drawn half size: 20 canvas units is 40 of the stick's own.
    input->TouchDown(1, Screen({300, 100}));
    Frame();
    input->TouchMove(1, Screen({320, 100}));
    Frame();
    ExpectAxis({0.5f, 0});
    input->TouchUp(1, Screen({320, 100}));
    input->TouchDown(2, Screen({300, 160}));  // 120 own units up: outside the 200 box
    Frame();
    EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, TheFeedReadsNamedAxesWhenNoPointerHoldsTheStick) {
    DefineKeyAxis("Horizontal", "right", "left");
    DefineKeyAxis("Vertical", "up", "down");
    input->SetKey("right", true);
    input->SetKey("up", true);
    Frame();
    ExpectAxis({0, 0});  // no feed: keys do not move the stick

    stick->SetAxisFeed("Horizontal", "Vertical");
    Frame();
    ExpectAxis({1, 1});  // each coordinate in full, as the keys give it
    EXPECT_EQ(KnobAt(), Vec2(kRadius, kRadius));

    input->TouchDown(1, Off({-40, 0}));  // a held pointer wins
    Frame();
    ExpectAxis({-0.5f, 0});
    input->TouchUp(1, Off({-40, 0}));
    input->SetKey("right", false);
    input->SetKey("left", true);
    Frame();
    ExpectAxis({-1, 1});

    // Hidden and disabled, it still feeds: a driver reads it on every device.
    stick->object().SetActive(false);
    stick->touchEnabled = false;
    input->SetKey("up", false);
    Frame();
    ExpectAxis({-1, 0});

    stick->ClearAxisFeed();
    ExpectAxis({0, 0});
}
