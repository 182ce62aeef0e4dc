#pragma once
// A contact report handed, after the physics step that found it, to the
// enabled behaviours of each collider's object and of the object of the body
// it belongs to (when that is another object). Enter comes in the first step
// of a contact, stay in every later step, exit in the first step without it.
// Seen from the receiving side: `collider`, `rigidbody` and `object` are the
// other party's; normals point from the other collider towards this one.
#include <vector>

#include "engine/core/Math.h"

namespace wk {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;             // unit, from the other collider towards this one
    float separation = 0;    // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider (null when it is gone)
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for static colliders
    Object* object = nullptr;        // the other collider's object
    Collider* thisCollider = nullptr;
    Vec3 relativeVelocity;           // other body's velocity minus this body's
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
};

}  // namespace wk
