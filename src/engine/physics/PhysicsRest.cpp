#include "engine/physics/PhysicsWorldImpl.h"

namespace wk {

// ---------------------------------------------------------------- rest

namespace {

// A body rests after this many steps in a row below these speeds, pushed
// alike in each; asleep, what it is given is measured against them too.
constexpr int kCalmSteps = 30;
constexpr float kRestSpeed = 0.01f;         // distance/s
constexpr float kRestAngularSpeed = 0.01f;  // radians/s

bool Slow(const Vec3& v, float limit) { return v.SqrMagnitude() < limit * limit; }

// Calls aVisit(body, its Bullet body, its rest record) for each body built.
template <class Visit>
void ForEachBuilt(std::vector<std::unique_ptr<BodyState>>& aBodies, Visit&& aVisit) {
    for (auto& up : aBodies)
        if (up->rb) aVisit(*up->body, *up->rb, up->rest);
}

void Wake(btRigidBody& rb, RestRecord& r) {
    rb.forceActivationState(DISABLE_DEACTIVATION);
    r.resting = false;
    r.calmSteps = 0;
}

}  // namespace

// A resting body is put to sleep in Bullet: its island is skipped, and so
// are its pairs with static colliders (built asleep); Bullet holds its
// velocities at zero. Bullet wakes it when an awake body's island reaches
// it; it is woken here when it is given a speed, a kick, other pushes than
// those it came to rest under, a move, or a new pose.
void PhysicsWorld::Impl::PrepareSleep() {
    ForEachBuilt(bodies, [this](Rigidbody& b, btRigidBody& rb, RestRecord& r) {
        if (!b.canSleep() || b.isKinematic()) {
            if (r.resting || r.calmSteps) {
                Wake(rb, r);
                r = RestRecord{};
            }
            b.sleeping_ = false;
            return;
        }
        const Vec3 zero;
        r.pending = {b.force_, b.acceleration_, b.torque_, b.angularAcceleration_, b.useGravity(), owner.gravity()};
        r.pendingCalm = !b.wakeOwed_ && !b.hasMovePosition_ && !b.hasMoveRotation_ && b.impulse_ == zero &&
                        b.velocityChange_ == zero && b.angularImpulse_ == zero && b.angularVelocityChange_ == zero &&
                        Slow(b.velocity_, kRestSpeed) && Slow(b.angularVelocity_, kRestAngularSpeed);
        if (r.resting && (!r.pendingCalm || !(r.pending == r.last) || !(rb.getCenterOfMassTransform() == r.pose))) {
            Wake(rb, r);
            b.sleeping_ = false;
        }
    });
}

void PhysicsWorld::Impl::NoteSleep() {
    ForEachBuilt(bodies, [](Rigidbody& b, btRigidBody& rb, RestRecord& r) {
        if (!b.canSleep() || b.isKinematic()) return;
        if (r.resting) {
            if (rb.getActivationState() != ISLAND_SLEEPING) Wake(rb, r);  // an awake body's island took it in
            b.sleeping_ = r.resting;
            return;
        }
        const bool calm = r.pendingCalm && r.pending == r.last && Slow(FromBt(rb.getLinearVelocity()), kRestSpeed) &&
                          Slow(FromBt(rb.getAngularVelocity()), kRestAngularSpeed);
        r.calmSteps = calm ? r.calmSteps + 1 : 0;
        r.last = r.pending;
        if (r.calmSteps >= kCalmSteps) {
            r.resting = true;
            r.pose = rb.getCenterOfMassTransform();
            rb.forceActivationState(ISLAND_SLEEPING);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        b.sleeping_ = r.resting;
    });
}

}  // namespace wk
