/*
 * Holds a body's state between physics steps and tells the physics world when its setup changes.
 * Setters such as those for mass and constraints mark the world dirty, while forces, torques and
 * move targets only collect in fields until ClearOwed drops them. The world pointer is set on
 * attach and cleared on detach; without it the setters still store their values.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace wk {

void Rigidbody::Changed() {
    if (world_) world_->MarkDirty();
}

void Rigidbody::SetMass(float m) {
    // The floor keeps pendingVelocityChange from dividing by zero; zero, negative and NaN input
    // all become 1e-7, as a comparison with NaN is false.
    mass_ = m > 1e-7f ? m : 1e-7f;
    Changed();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    Changed();
}

void Rigidbody::SetConstraints(int flags) {
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
    // The stored velocities are masked again so that a newly frozen axis loses its speed at once.
    velocity_ = MaskLinear(velocity_);
    angularVelocity_ = MaskAngular(angularVelocity_);
    Changed();
}

void Rigidbody::SetFreezeRotation(bool on) {
    // Position locks survive: FreezePositionY (4) becomes 4 | 112 = 116 when on, and 4 again when
    // off.
    int rest = constraints_ & ~RigidbodyConstraints::FreezeRotation;
    SetConstraints(on ? rest | RigidbodyConstraints::FreezeRotation : rest);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    ccd_ = m;
    Changed();
}

void Rigidbody::SetCenterOfMass(const Vec3& c) {
    centerOfMass_ = c;
    Changed();
}

Vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass_; }

Vec3 Rigidbody::MaskLinear(const Vec3& v) const {
    return {constraints_ & RigidbodyConstraints::FreezePositionX ? 0.0f : v.x,
            constraints_ & RigidbodyConstraints::FreezePositionY ? 0.0f : v.y,
            constraints_ & RigidbodyConstraints::FreezePositionZ ? 0.0f : v.z};
}

Vec3 Rigidbody::MaskAngular(const Vec3& w) const {
    return {constraints_ & RigidbodyConstraints::FreezeRotationX ? 0.0f : w.x,
            constraints_ & RigidbodyConstraints::FreezeRotationY ? 0.0f : w.y,
            constraints_ & RigidbodyConstraints::FreezeRotationZ ? 0.0f : w.z};
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    // Spin adds to the speed by the offset from the centre of mass: (0, 0, 2) at offset (1, 0, 0)
    // adds (0, 2, 0).
    return velocity_ + Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    // Each mode keeps its own sum because mass enters later: at mass 2, an impulse of 6 counts as
    // a velocity change of 3.
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        case ForceMode::Acceleration: acceleration_ += f; break;
        case ForceMode::Impulse: impulse_ += f; break;
        case ForceMode::VelocityChange: velocityChange_ += f; break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += t; break;
        case ForceMode::Acceleration: angularAcceleration_ += t; break;
        case ForceMode::Impulse: angularImpulse_ += t; break;
        case ForceMode::VelocityChange: angularVelocityChange_ += t; break;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
    AddForce(f, mode);
    // The torque takes the same mode as the force, and a force through the centre of mass adds
    // none.
    AddTorque(Cross(worldPoint - worldCenterOfMass(), f), mode);
}

void Rigidbody::ClearOwed() {
    force_ = acceleration_ = impulse_ = velocityChange_ = Vec3{};
    torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vec3{};
    hasMovePosition_ = hasMoveRotation_ = false;
    wakeOwed_ = false;
}

Vec3 Rigidbody::position() const { return stepped_ ? position_ : transform().Position(); }
Quat Rigidbody::rotation() const { return stepped_ ? rotation_ : transform().Rotation(); }

void Rigidbody::MovePosition(const Vec3& p) {
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    moveRotation_ = q.Normalized();
    hasMoveRotation_ = true;
}

void Rigidbody::OnAttach() {
    if (auto* p = engine().Get<Physics>()) {
        world_ = &p->world();
        world_->Add(*this);
    }
}

void Rigidbody::OnDetach() {
    // The world has to forget this body before the pointer to it is dropped.
    if (world_) world_->Remove(*this);
    world_ = nullptr;
}

void Rigidbody::OnHierarchyActiveChanged(bool) { Changed(); }

}  // namespace wk
