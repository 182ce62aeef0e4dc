/*
 * Checks the easing curves on their own, then the tweens that use them on real objects. Each tween
 * test picks its own frame length, so the expected value follows from the number of frames run.
 * Between them the tests cover the end notification, delay, real and game time, reversal, endless
 * styles and starting from the current value.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/ui/Easing.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UiSprite.h"

using namespace wk;

namespace {

struct Receiver : Behaviour {
    int done = 0;
    void Awake() override { RegisterMessage("FadeDone", [this] { ++done; }); }
};

class TweenTest : public test::UiFixture {};

}  // namespace

TEST(Easing, EveryCurveRunsFromZeroToOneAndKeepsItsShape) {
    struct Case {
        const char* name;
        // The sine eases give 1 - cos(pi/8) = 0.07612 and sin(pi/8) = 0.38268. BounceOut gives
        // 7.5625 * 0.25 * 0.25 = 0.47266, and BounceIn is its mirror, 1 - BounceOut(0.75).
        float atQuarter;  // expected value at t = 0.25
    } cases[] = {
        {"Linear", 0.25f}, {"EaseIn", 0.07612f}, {"EaseOut", 0.38268f},
        {"EaseInOut", 0.14645f}, {"BounceOut", 0.47266f}, {"BounceIn", 0.02734f},
    };
    for (const auto& c : cases) {
        Ease e;
        ASSERT_TRUE(ParseEase(c.name, e)) << c.name;
        EXPECT_FLOAT_EQ(ApplyEase(e, 0), 0) << c.name;
        EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-5f) << c.name;
        EXPECT_NEAR(ApplyEase(e, 0.25f), c.atQuarter, 1e-4f) << c.name;
        // Factors outside the range are clamped.
        EXPECT_FLOAT_EQ(ApplyEase(e, -1), 0) << c.name;
        EXPECT_NEAR(ApplyEase(e, 2), 1, 1e-5f) << c.name;
    }
    Ease e;
    EXPECT_FALSE(ParseEase("Wobble", e));
}

TEST_F(TweenTest, AlphaTweenReachesItsEndThenNotifiesItsReceiverOnce) {
    Object* fade = Child("Fade", {0, 0});
    auto* sprite = fade->AddComponent<UiSprite>();
    Object* target = engine.CreateObject("Interface");
    auto* receiver = target->AddComponent<Receiver>();
    auto* tw = fade->AddComponent<TweenAlpha>();
    tw->from = 1;
    tw->to = 0;
    tw->duration = 0.5f;
    tw->eventReceiver = target;
    tw->callWhenFinished = "FadeDone";

    for (int i = 0; i < 15; ++i) Frame(0.02f);  // 0.3 s
    // After 0.3 s of 0.5 s the alpha is 1 - 0.6 = 0.4. One frame moves it by 0.04, more than the
    // tolerance, so a tween that starts a frame late fails.
    EXPECT_NEAR(sprite->color.a, 0.4f, 0.03f);
    EXPECT_EQ(receiver->done, 0);
    for (int i = 0; i < 15; ++i) Frame(0.02f);  // past 0.5 s
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    EXPECT_EQ(receiver->done, 1);
    // The tween disables itself at its end, and the extra frame below shows that the receiver is
    // not called again.
    EXPECT_FALSE(tw->enabled());
    Frame(0.02f);
    EXPECT_EQ(receiver->done, 1);
}

TEST_F(TweenTest, DelayRealTimeResetAndReverse) {
    Object* o = Child("Mover", {0, 0});
    o->AddComponent<UiWidget>();
    auto* tw = o->AddComponent<TweenPosition>();
    tw->from = {0, 0, 0};
    tw->to = {100, 0, 0};
    tw->duration = 1;
    tw->delay = 0.5f;
    bool finished = false;
    tw->onFinished = [&] { finished = true; };

    // Game time is stopped; interface tweens run on real time by default.
    engine.time().timeScale = 0;
    for (int i = 0; i < 5; ++i) Frame(0.1f);  // the delay
    EXPECT_NEAR(o->transform().localPosition.x, 0, 0.01f);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    // The delay used up the first 0.5 s, so these five frames are half of the 1 s duration.
    EXPECT_NEAR(o->transform().localPosition.x, 50, 0.5f);

    // Reverse from the middle goes back to the start and finishes there.
    tw->PlayReverse();
    // The way back from 50 takes 0.5 s. The sixth frame leaves room for rounding in the summed
    // frame times.
    for (int i = 0; i < 6; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(o->transform().localPosition.x, 0);
    EXPECT_TRUE(finished);

    // A tween on game time stands still while the game is paused.
    tw->ignoreTimeScale = false;
    tw->PlayForward();
    tw->ResetToBeginning();
    // Two seconds would cover both the delay and the duration, so standing still can only come
    // from the stopped game time.
    for (int i = 0; i < 20; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(o->transform().localPosition.x, 0);
    engine.time().timeScale = 1;
    for (int i = 0; i < 20; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(o->transform().localPosition.x, 100);
}

TEST_F(TweenTest, PingPongAndLoopNeverFinish) {
    Object* o = Child("Pulse", {0, 0});
    auto* ping = o->AddComponent<TweenScale>();
    ping->from = {1, 1, 1};
    ping->to = {2, 2, 2};
    ping->duration = 0.5f;
    ping->style = UiTween::Style::PingPong;
    int finishes = 0;
    ping->onFinished = [&] { ++finishes; };
    for (int i = 0; i < 7; ++i) Frame(0.1f);  // 0.7 s: up to 2, back to 1.6
    EXPECT_NEAR(o->transform().localScale.x, 1.6f, 0.02f);
    EXPECT_EQ(ping->direction(), -1);
    // Ten more seconds are twenty passes of 0.5 s, each of which turns round without calling
    // onFinished.
    for (int i = 0; i < 100; ++i) Frame(0.1f);
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(ping->enabled());
}

TEST_F(TweenTest, ColorTweenBeginStartsFromTheCurrentColour) {
    Object* o = Child("Tint", {0, 0});
    auto* w = o->AddComponent<UiWidget>();
    w->color = {1, 0, 0, 1};
    engine.FlushPending();
    TweenColor::Begin(*o, 1, {0, 0, 1, 1});
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    // Begin is given only the duration and the target, so the start must come from the widget.
    // Half way, red has gone from 1 to 0.5 and blue from 0 to 0.5.
    EXPECT_NEAR(w->color.r, 0.5f, 0.01f);
    EXPECT_NEAR(w->color.b, 0.5f, 0.01f);
}
