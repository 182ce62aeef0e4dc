/*
 * Gives the tube a random starting roll, then derives each step's turn and stretch from the
 * rotation it already has.
 */
#include "game/camera/SkyTubeScript.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace wk::game {

void SkyTubeScript::Start() { transform().Rotate(Vec3{0, 0, 1}, Random::Range(0.0f, 360.0f), Space::Self); }

void SkyTubeScript::FixedUpdate() {
    // Read before the turn, so the stretch below follows the rotation from before this step.
    Quat q = transform().Rotation();
    transform().Rotate(Vec3{0, 0, 1}, q.z + 20.0f, Space::Self);
    transform().localScale = {1, 1, 1 + 0.04f * std::sin(4 * q.x)};
}

}  // namespace wk::game
