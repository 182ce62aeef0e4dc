// The driver character's animations: steering poses while racing, victory
// or defeat once finished, and one-off use, hit and cheer clips that own the
// character for 90% of their length.
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "game/data/Scripts.h"
#include "game/karts/KartController.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"

namespace wk::game {
namespace {

// Gives null both for a missing character and for one without an Animation; the callers then leave
// the animation alone.
Animation* CharacterAnimation(const Ref<Object>& aCharacter) {
    Object* character = aCharacter.get();
    return character ? character->GetComponent<Animation>() : nullptr;
}

}  // namespace

void KartScript::PlayOneOff(const std::string& aSuffix) {
    Animation* animation = CharacterAnimation(pCharacter);
    if (!animation) return;
    const std::string clip = pCharacterName + aSuffix;
    // Later frames count this down before any pose is chosen again: a 2 second clip blocks the
    // poses for 1.8 seconds. A new one-off replaces the time left from the one before.
    pAnimationOverride = 0.9f * animation->ClipLength(clip);
    animation->CrossFade(clip, 0.1f);
}

void KartScript::PlayUseAnimation() { PlayOneOff("Use_Animation"); }
void KartScript::PlayHitAnimation() { PlayOneOff("Hit_Animation"); }
void KartScript::PlayYeahAnimation() { PlayOneOff("Yeah_Animation"); }

void KartScript::UpdateCharacterAnimation() {
    // The frame that brings the timer to zero still returns here, so poses resume on the following
    // update.
    if (pAnimationOverride > 0) {
        pAnimationOverride -= deltaTime;
        return;
    }
    Animation* animation = CharacterAnimation(pCharacter);
    if (!animation || !controller) return;
    const LevelScript* level = Scripts::levelScript.get();
    const bool racing = level && level->levelState == LevelScript::gameState::RACE;
    // Tested before the race state, so a finished kart shows its result while others still race.
    // Places 1 to 3 get the victory clip.
    if (controller->isFinished) {
        animation->CrossFade(pCharacterName + (controller->racePosition > 3 ? "Defeat_Animation" : "Victory_Animation"), 0.3f);
    } else if (racing) {
        const float steer = controller->inputHorAxis;
        // Reversing takes priority over steering. Otherwise steering within 0.1 of centre counts
        // as straight. Before the race starts no branch applies and no clip is requested.
        if (!pDrivingForward)
            animation->CrossFade(pCharacterName + "Reverse_Animation", 0.3f);
        else if (steer > 0.1f)
            animation->CrossFade(pCharacterName + "Right_Animation", 0.3f);
        else if (steer < -0.1f)
            animation->CrossFade(pCharacterName + "Left_Animation", 0.3f);
        else if (std::fabs(steer) < 0.1f)
            animation->CrossFade(pCharacterName + "Idle_Animation", 0.3f);
    }
}

}  // namespace wk::game
