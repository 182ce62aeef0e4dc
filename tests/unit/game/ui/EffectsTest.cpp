/*
 * Exercises the small interface effects over simulated time: blinking, hiding after a delay,
 * moving and resizing by platform, scaling, rotating and showing a tip. A test builds an object
 * under the interface root, attaches the effect, advances the clock with RunTo or single frames
 * and looks at what became visible. Fields have to be set before the first frame runs, since that
 * is when the effects start reading them. Sample times lie away from the switching moments so that
 * the frame length does not matter.
 */
#include <gtest/gtest.h>

#include "UiGameFixture.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"
#include "game/ui/AutoHide.h"
#include "game/ui/Blink.h"
#include "game/ui/Retransform.h"
#include "game/ui/ScalerScript.h"
#include "game/ui/Tip.h"

using namespace wk;
using namespace wk::game;

namespace {
class EffectsTest : public test::UiGameFixture {
protected:
    Object* Make(const std::string& name) {
        Object* o = engine.CreateObject(name, root);
        o->layer = 8;
        return o;
    }
};
}  // namespace

TEST_F(EffectsTest, BlinkEndsShownAfterItsTimesAndEndlessOtherwise) {
    auto* sprite = Make("WrongWay")->AddComponent<UiSprite>();
    auto* blink = sprite->object().AddComponent<Blink>();
    blink->onTime = 0.5f;
    blink->offTime = 0.5f;
    blink->times = 3;
    // The sprite is shown for 0.5 s and then hidden for 0.5 s, three times over: hidden from 0.5
    // to 1, 1.5 to 2 and 2.5 to 3. Three counts the hidden phases, and after the last one it stays
    // shown.
    RunTo(0.75);
    EXPECT_FALSE(sprite->enabled());
    RunTo(1.25);
    EXPECT_TRUE(sprite->enabled());
    RunTo(2.75);
    EXPECT_FALSE(sprite->enabled());  // third blink
    RunTo(3.25);
    EXPECT_TRUE(sprite->enabled());
    RunTo(6);
    EXPECT_TRUE(sprite->enabled());  // done, visible
    // The blinking has to end its routine too, not merely leave the sprite visible while it goes
    // on running.
    EXPECT_EQ(engine.RoutineCount(), 0u);

    // A label-only object blinks by its label; times 0 blinks for ever.
    auto* label = Make("Press")->AddComponent<UiLabel>();
    auto* endless = label->object().AddComponent<Blink>();
    endless->times = 0;
    int hidden = 0;
    // The exact number of hidden frames depends on the frame length, so only a lower bound is
    // checked.
    for (int i = 0; i < 400; ++i) {
        engine.RunFrame(kStep);
        hidden += !label->enabled();
    }
    EXPECT_GT(hidden, 100);
    EXPECT_FLOAT_EQ(label->color.a, label->enabled() ? 1.0f : 0.0f);
}

TEST_F(EffectsTest, AutoHideHidesTwoSecondsAfterEachShowing) {
    Object* o = Make("Notice");
    o->AddComponent<UiWidget>();
    o->AddComponent<AutoHide>();
    RunTo(1.9);
    EXPECT_TRUE(o->activeSelf());
    RunTo(2.1);
    EXPECT_FALSE(o->activeSelf());
    // Showing the object again starts a new wait of 2 s. The time is taken at this moment because
    // the count runs from the showing, not from the creation of the component.
    o->SetActive(true);
    double shown = Now();
    RunTo(shown + 1.9);
    EXPECT_TRUE(o->activeSelf());
    RunTo(shown + 2.1);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(EffectsTest, RetransformAppliesForItsPlatformOnlyAndEmptyFieldsAlways) {
    Data::platform = "Android";
    Object* pc = Make("PcOnly");
    auto* r = pc->AddComponent<Retransform>();
    r->platform = "PC";
    r->newPosition = {100, 50, 0};
    engine.RunFrame(kStep);
    EXPECT_FLOAT_EQ(pc->transform().localPosition.x, 0);
    // The platform is compared again in each frame, so a component that did nothing so far applies
    // its values as soon as the name matches.
    Data::platform = "PC";
    engine.RunFrame(kStep);
    EXPECT_FLOAT_EQ(pc->transform().localPosition.x, 100);

    Object* any = Make("Always");
    auto* sprite = any->AddComponent<UiSprite>();
    auto* always = any->AddComponent<Retransform>();
    always->newPosition = {-20, 0, 0};
    always->newScale = {2, 2, 1};
    // Fractions are cut off, not rounded: 120.7 becomes 120 and 40.2 becomes 40.
    always->newDimensions = {120.7f, 40.2f};
    engine.RunFrame(kStep);
    any->transform().localPosition = {300, 300, 0};  // an edit is overridden every frame
    engine.RunFrame(kStep);
    EXPECT_FLOAT_EQ(any->transform().localPosition.x, -20);
    EXPECT_EQ(sprite->size, Vec2(120, 40));
}

TEST_F(EffectsTest, ScalerReachesItsEndExactlyAndRotatorRestsWhilePaused) {
    Object* o = Make("Shrinker");
    auto* scaler = o->AddComponent<ScalerScript>();
    engine.FlushPending();
    o->transform().localScale = {2, 2, 2};
    // The scaling runs from the current scale, so 2 has to be set first. Halfway, at 0.25 s, it is
    // (2 + 0.5) / 2 = 1.25, with some room for the frame length. The end value is set exactly, and
    // then the component removes itself.
    scaler->Initialize(0.5f, 0.5f);
    RunTo(0.25);
    EXPECT_NEAR(o->transform().localScale.x, 1.25f, 0.08f);
    RunTo(0.7);
    EXPECT_FLOAT_EQ(o->transform().localScale.x, 0.5f);
    EXPECT_EQ(o->GetComponent<ScalerScript>(), nullptr);

    Object* spinner = Make("Spinner");
    // The vector is in degrees per frame, not per second: ten frames of 3 make 30. While paused
    // the angle must stay there.
    spinner->AddComponent<RotatorScript>()->RotationVector = {0, 0, 3};
    for (int i = 0; i < 10; ++i) engine.RunFrame(kStep);
    EXPECT_NEAR(spinner->transform().LocalEulerAngles().z, 30, 0.01f);
    Data::pause = true;
    for (int i = 0; i < 10; ++i) engine.RunFrame(kStep);
    EXPECT_NEAR(spinner->transform().LocalEulerAngles().z, 30, 0.01f);
}

TEST_F(EffectsTest, TipShowsItsTextInAFittedBoxThenGoes) {
    EXPECT_EQ(Tip::Show("Saved"), nullptr);  // no "Canvas"
    Object* canvas = Make("Canvas");
    canvas->AddComponent<UiWidget>()->size = {1280, 720};
    Tip* tip = Tip::Show("Progress saved");
    ASSERT_NE(tip, nullptr);
    auto* label = tip->object().FindChild("Content/Text")->GetComponent<UiLabel>();
    EXPECT_EQ(label->text(), "Progress saved");
    Vec2 box = tip->object().FindChild("Content")->GetComponent<UiWidget>()->size;
    // The box follows the printed width of the text plus 50 units in all. It is already right
    // before a frame has run, while the tip itself still has scale 0 and cannot be seen.
    EXPECT_NEAR(box.x, label->PrintedSize().x + 50, 0.01f);
    EXPECT_GT(label->PrintedSize().x, 100);
    EXPECT_EQ(tip->transform().localScale, Vec3(0, 0, 0));
    EXPECT_EQ(tip->object().GetComponent<UiWidget>()->size, Vec2(1280, 720));
    RunTo(2.2);
    EXPECT_EQ(canvas->FindChild("Tip"), nullptr);
}
