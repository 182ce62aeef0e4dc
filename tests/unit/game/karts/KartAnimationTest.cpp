// The driver's animations follow steering, one-off clips and the finish.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "unit/game/karts/KartFixture.h"

namespace wk::game::test {
namespace {

// Takes one kart through steering, a hit clip and two finishing places, asking the character's
// Animation which clip is playing. Each phase starts from the state the last one left, so their
// order matters.
class KartAnimation : public KartFixture {
protected:
    Animation& Anim(KartScript* aKart) { return *aKart->pCharacter->GetComponent<Animation>(); }
};

TEST_F(KartAnimation, SteeringOneOffsAndTheFinishChooseTheClip) {
    KartScript* kart = MakeKart("Croc");
    ASSERT_TRUE(kart->pCharacter);
    Settle();
    EXPECT_TRUE(Anim(kart).IsPlaying("CrocIdle_Animation"));

    Driver(kart).throttle = 1;
    Driver(kart).steer = 1;
    RunFrames(30);
    EXPECT_TRUE(Anim(kart).IsPlaying("CrocRight_Animation"));

    // A hit owns the character for 90% of its length; steering waits.
    kart->PlayHitAnimation();
    const float hold = 0.9f * Anim(kart).ClipLength("CrocHit_Animation");
    EXPECT_NEAR(kart->pAnimationOverride, hold, 1e-4);
    Driver(kart).steer = -1;
    // Stops three frames short of the hold at 60 frames a second, with the steering already turned
    // left. The 30 frames after that cross the end.
    RunFrames(static_cast<int>(hold * 60) - 3);
    EXPECT_TRUE(Anim(kart).IsPlaying("CrocHit_Animation"));
    EXPECT_FALSE(Anim(kart).IsPlaying("CrocLeft_Animation"));
    RunFrames(30);
    EXPECT_TRUE(Anim(kart).IsPlaying("CrocLeft_Animation"));

    // The kart is already finished on the second pass, so the change from 5 to 2 shows the clip
    // following racePosition.
    const std::pair<int, const char*> finishes[] = {{5, "CrocDefeat_Animation"}, {2, "CrocVictory_Animation"}};
    for (const auto& [position, clip] : finishes) {
        kart->controller->isFinished = true;
        kart->controller->racePosition = position;
        RunFrames(30);
        EXPECT_TRUE(Anim(kart).IsPlaying(clip)) << position;
    }
}

}  // namespace
}  // namespace wk::game::test
