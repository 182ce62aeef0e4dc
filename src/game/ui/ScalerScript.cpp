/*
 * Animates an object's transform frame by frame: one behaviour blends the scale by elapsed time,
 * the other adds a fixed turn.
 */
#include "game/ui/ScalerScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/data/Data.h"

namespace wk::game {

void ScalerScript::Initialize(float anEndScale, float aDuration) {
    pStartScale = transform().localScale;
    pEndScale = {anEndScale, anEndScale, anEndScale};
    // Zero or negative durations get a huge rate instead of a division by zero.
    pInvDuration = aDuration > 0 ? 1.0f / aDuration : 1e9f;
}

void ScalerScript::Update() {
    pTime += Time::deltaTime();
    float t = pTime * pInvDuration;
    if (t > 1) engine().Destroy(this);
    // At t = 1.2 the clamp makes this last write exactly pEndScale.
    transform().localScale = Lerp(pStartScale, pEndScale, std::clamp(t, 0.0f, 1.0f));
}

void RotatorScript::Update() {
    if (!Data::pause) transform().Rotate(RotationVector, Space::Self);
}

}  // namespace wk::game
