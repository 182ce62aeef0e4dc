#pragma once
// What a body allowed to sleep is given for a step, and how long it has been
// at rest (see Rigidbody::canSleep).
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace wk {

// The pushes a step acts on, without the velocities.
struct StepPushes {
    Vec3 force, acceleration, torque, angularAcceleration;
    bool gravity = false;
    Vec3 worldGravity;
    bool operator==(const StepPushes&) const = default;
};

struct RestRecord {
    StepPushes last;       // what the last step was given
    StepPushes pending;    // this step's, until it has been taken
    bool pendingCalm = false;  // nothing this step was given would move it
    int calmSteps = 0;     // steps in a row that left it at rest
    bool resting = false;  // asleep in Bullet
    btTransform pose = btTransform::getIdentity();  // where it fell asleep
};

}  // namespace wk
