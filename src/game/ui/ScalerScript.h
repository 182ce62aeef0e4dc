#pragma once
// Scales its object from its scale at Initialize to a uniform end scale
// over a duration, then removes itself; without Initialize it shrinks the
// object from 1 to 0 in one second.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk::game {

class ScalerScript : public Behaviour {
public:
    Vec3 pStartScale = Vec3::One();
    Vec3 pEndScale = Vec3::Zero();
    float pInvDuration = 1;
    float pTime = 0;

    void Initialize(float anEndScale, float aDuration);
    void Update() override;
};

// Turns its object by `RotationVector` degrees about its own axes every
// frame (per frame, not per second), except while the game is paused.
class RotatorScript : public Behaviour {
public:
    Vec3 RotationVector;
    void Update() override;
};

}  // namespace wk::game
