/*
 * Registers colliders and rigidbodies and advances them through Bullet one step at a time. Add and
 * Remove leave the world dirty, and SyncTransforms later builds what is missing. BeginFrame,
 * called before a frame's steps, predicts their number and the blend factor; Step brings
 * transforms in, hands over velocities and forces, simulates and reads the results back, and the
 * last expected step blends interpolated bodies. Poses written to transforms are recorded, so that
 * the next sync can tell them from moves made by other code.
 */
#include "engine/physics/PhysicsWorldImpl.h"

namespace wk {

// Bullet's own rules come first; the layer matrix can only rule out further pairs, never bring one
// back.
bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    return !impl_.owner.GetIgnoreLayerCollision(PhysicsWorld::Impl::LayerOf(a), PhysicsWorld::Impl::LayerOf(b));
}

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    // -1 has all bits set, so each layer starts out colliding with every other and with itself.
    std::fill(std::begin(matrix_), std::end(matrix_), -1);
    Impl::InstallContactSmoothing();
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& bs : impl_->bodies) {
        // Components can outlive the world, so their pointer to it is cleared. Bodies and objects
        // leave the Bullet world while it and their shapes still exist.
        bs->body->world_ = nullptr;
        impl_->RemoveBody(*bs);
    }
    for (auto& cs : impl_->colliders) {
        cs->collider->world_ = nullptr;
        if (cs->object) impl_->world.removeCollisionObject(cs->object.get());
    }
}

// Adding twice changes nothing. No Bullet object is made until the next SyncTransforms, so the
// collider may still be changed before then.
void PhysicsWorld::Add(Collider& c) {
    if (impl_->Find(&c)) return;
    c.world_ = this;
    auto cs = std::make_unique<ColliderState>();
    cs->collider = &c;
    impl_->colliders.push_back(std::move(cs));
    dirty_ = true;
}

// An emptied world starts its broadphase and solver afresh, so that a scene
// simulates alike whatever the world held before it.
void PhysicsWorld::ForgetHistoryIfEmpty() {
    Impl& m = *impl_;
    if (!m.colliders.empty() || !m.bodies.empty()) return;
    m.broadphase.resetPool(&m.dispatcher);
    m.solver.reset();
}

void PhysicsWorld::Remove(Collider& c) {
    Impl& m = *impl_;
    ColliderState* cs = m.Find(&c);
    if (!cs) return;
    if (cs->object) m.world.removeCollisionObject(cs->object.get());
    // The owner's body points to the shape about to be freed, so it is torn down now and rebuilt
    // without this collider at the next sync.
    if (BodyState* bs = cs->owner ? m.Find(cs->owner) : nullptr) m.RemoveBody(*bs);
    // The other party of each touching pair hears of the end at the next step.
    for (auto it = m.contacts.begin(); it != m.contacts.end();) {
        if (it->aRaw == &c || it->bRaw == &c) {
            // The pair is copied before it is erased, and the departing side is nulled so that
            // only the other one remains to be told.
            PairContact q = *it;
            if (q.aRaw == &c) q.a = nullptr;
            if (q.bRaw == &c) q.b = nullptr;
            q.points.clear();
            m.exitsOwed.push_back(q);
            it = m.contacts.erase(it);
        } else {
            ++it;
        }
    }
    m.colliders.erase(std::find_if(m.colliders.begin(), m.colliders.end(),
                                   [&](const std::unique_ptr<ColliderState>& s) { return s.get() == cs; }));
    c.world_ = nullptr;
    dirty_ = true;
    ForgetHistoryIfEmpty();
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (impl_->Find(&b)) return;
    b.world_ = this;
    auto bs = std::make_unique<BodyState>();
    bs->body = &b;
    impl_->bodies.push_back(std::move(bs));
    dirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& b) {
    Impl& m = *impl_;
    BodyState* bs = m.Find(&b);
    if (!bs) return;
    m.RemoveBody(*bs);
    for (auto& cs : m.colliders)
        if (cs->owner == &b) {
            cs->owner = nullptr;
            // Once the body is gone, the collider's owner is null on both sides of Rebuild's
            // comparison and its version is unchanged. Without this mark it would pass as up to
            // date and never get a static object of its own.
            cs->stale = true;
        }
    m.bodies.erase(std::find_if(m.bodies.begin(), m.bodies.end(),
                                [&](const std::unique_ptr<BodyState>& s) { return s.get() == bs; }));
    b.world_ = nullptr;
    dirty_ = true;
    ForgetHistoryIfEmpty();
}

void PhysicsWorld::Adopt(Engine& engine) {
    for (const auto& o : engine.Objects())
        for (const auto& comp : o->Components()) {
            if (auto* c = dynamic_cast<Collider*>(comp.get())) Add(*c);
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get())) Add(*b);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return;
    if (ignore) {
        // Both rows change together, so a lookup gives the same answer in either order.
        matrix_[a] &= ~Layers::Mask(b);
        matrix_[b] &= ~Layers::Mask(a);
    } else {
        matrix_[a] |= Layers::Mask(b);
        matrix_[b] |= Layers::Mask(a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range count as not ignored, which leaves such a pair to Bullet's own rules.
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return false;
    return (matrix_[a] & Layers::Mask(b)) == 0;
}

int PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < Layers::kCount ? matrix_[layer] : 0;
}

std::string PhysicsWorld::LoadIgnoredPairs(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Pairs are collected first and applied only once the whole text has been read, so an error
    // leaves the matrix as it was.
    std::vector<std::pair<int, int>> pairs;
    auto layerOf = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \t"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
        // Digits alone are read as a layer number, so a layer with such a name can only be reached
        // by its number. The trimming also drops the carriage return of Windows line ends.
        if (!s.empty() && std::all_of(s.begin(), s.end(), ::isdigit)) {
            int n = std::stoi(s);
            return n < Layers::kCount ? n : -1;
        }
        return Layers::NameToLayer(s);
    };
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        size_t comma = line.find(',');
        int a = comma == std::string::npos ? -1 : layerOf(line.substr(0, comma));
        int b = comma == std::string::npos ? -1 : layerOf(line.substr(comma + 1));
        if (a < 0 || b < 0)
            return sourceName + " line " + std::to_string(number) + ": expected \"LayerA, LayerB\" with known layers";
        pairs.emplace_back(a, b);
    }
    for (auto [a, b] : pairs) IgnoreLayerCollision(a, b);
    return "";
}

void PhysicsWorld::SyncTransforms() {
    posesStale_ = false;
    // Rebuild goes first because SyncPoses only places objects that exist. The flag is cleared
    // before each call, and a second rebuild follows when SyncPoses has met a changed scale.
    if (dirty_) {
        dirty_ = false;
        impl_->Rebuild();
    }
    impl_->SyncPoses();
    if (dirty_) {
        dirty_ = false;
        impl_->Rebuild();
    }
}

void PhysicsWorld::BeginFrame(float deltaTime, float fixedDeltaTime) {
    // The same arithmetic as the engine's step loop, so both agree on the count.
    accumulator_ += deltaTime;
    expectedSteps_ = 0;
    // With 0.05 s added and steps of 0.02 s, two steps are due, 0.01 s stays and alpha is 0.5. At
    // eight steps the remainder is dropped, so a slow frame cannot pile up ever more work; the cap
    // also ends the loop when the step length is zero.
    while (accumulator_ >= fixedDeltaTime && expectedSteps_ < 8) {
        accumulator_ -= fixedDeltaTime;
        ++expectedSteps_;
    }
    if (expectedSteps_ == 8) accumulator_ = 0;
    stepsThisFrame_ = 0;
    posesStale_ = true;
    alpha_ = fixedDeltaTime > 0 ? static_cast<float>(accumulator_ / fixedDeltaTime) : 1.0f;
    // With no step due, nothing else would move interpolated bodies this frame.
    if (expectedSteps_ == 0) ApplyInterpolation();
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    SyncTransforms();
    // Must run before the loop, whose ClearOwed wipes the pushes that decide whether a resting
    // body wakes.
    m.PrepareSleep();
    for (auto& up : m.bodies) {
        BodyState& bs = *up;
        Rigidbody& b = *bs.body;
        if (!bs.rb) {
            b.ClearOwed();
            continue;
        }
        btRigidBody& rb = *bs.rb;
        // Taken before any requested move, so that interpolation glides across it.
        bs.prevPos = b.position();
        bs.prevRot = b.rotation();
        if (b.hasMovePosition_ || b.hasMoveRotation_) {
            Vec3 p = b.hasMovePosition_ ? b.movePosition_ : b.position();
            Quat q = b.hasMoveRotation_ ? b.moveRotation_ : b.rotation();
            btTransform frame = Pose(p + q * b.centerOfMass(), q);
            if (b.isKinematic()) rb.setWorldTransform(frame);
            else rb.setCenterOfMassTransform(frame);
        }
        if (!b.isKinematic()) {
            float inv = 1.0f / b.mass();
            // An impulse of 6 on mass 2 adds 3 to the speed. The angular impulse goes through
            // Bullet instead, because its effect depends on the inertia in the current
            // orientation, and it must follow setAngularVelocity, which would overwrite it.
            Vec3 v = b.velocity_ + b.velocityChange_ + b.impulse_ * inv;
            Vec3 w = b.angularVelocity_ + b.angularVelocityChange_ + b.angularAcceleration_ * dt;
            rb.setLinearVelocity(ToBt(b.MaskLinear(v)));
            rb.setAngularVelocity(ToBt(b.MaskAngular(w)));
            rb.clearForces();
            rb.applyTorqueImpulse(ToBt(b.angularImpulse_));
            // Acceleration is multiplied by the mass because Bullet divides forces by it.
            rb.applyCentralForce(ToBt(b.force_ + b.acceleration_ * b.mass()));
            rb.applyTorque(ToBt(b.torque_));
            rb.setGravity(b.useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
        }
        b.ClearOwed();
    }
    // Zero substeps make Bullet take one step of exactly dt and keep no time of its own.
    m.world.stepSimulation(dt, 0, dt);
    m.NoteSleep();
    for (auto& up : m.bodies) {
        BodyState& bs = *up;
        Rigidbody& b = *bs.body;
        if (!bs.rb) continue;
        const btTransform& t = bs.rb->getCenterOfMassTransform();
        Quat r = FromBt(t.getRotation()).Normalized();
        // Undoes the offset used when placing the body: a mass centre at y 3 with a local offset
        // of 1 and no rotation puts the object at y 2.
        Vec3 p = FromBt(t.getOrigin()) - r * b.centerOfMass();
        b.position_ = p;
        b.rotation_ = r;
        b.stepped_ = true;
        bs.curPos = p;
        bs.curRot = r;
        if (b.isKinematic()) continue;
        // Drag divides rather than subtracts, so it can never reverse a motion: speed 10 with drag
        // 1 and dt 0.02 becomes about 9.8.
        b.velocity_ = b.MaskLinear(FromBt(bs.rb->getLinearVelocity()) / (1 + b.drag() * dt));
        b.angularVelocity_ = b.MaskAngular(FromBt(bs.rb->getAngularVelocity()) / (1 + b.angularDrag() * dt));
        if (b.interpolation() == RigidbodyInterpolation::None) {
            Transform& tf = b.transform();
            tf.SetPosition(p);
            tf.SetRotation(r);
            bs.written = true;
            // Read back rather than copied from p, since a parent's transform can round the value
            // and SyncPoses would take the difference for a move.
            bs.writtenPos = tf.Position();
            bs.writtenRot = tf.Rotation();
        }
    }
    ++stepCount_;
    ++stepsThisFrame_;
    posesStale_ = true;
    if (stepsThisFrame_ >= expectedSteps_) ApplyInterpolation();
    m.GatherContacts();
}

void PhysicsWorld::ApplyInterpolation() {
    for (auto& up : impl_->bodies) {
        BodyState& bs = *up;
        Rigidbody& b = *bs.body;
        if (!bs.rb || b.isKinematic() || b.interpolation() != RigidbodyInterpolation::Interpolate || !b.stepped_) continue;
        Transform& tf = b.transform();
        // Shown poses trail the simulation by up to one step: from 1 to 2 with alpha 0.25 gives
        // 1.25. Only the transform gets this pose; recording it as written keeps SyncPoses from
        // dragging the body back to it.
        tf.SetPosition(LerpUnclamped(bs.prevPos, bs.curPos, alpha_));
        tf.SetRotation(Quat::Slerp(bs.prevRot, bs.curRot, alpha_));
        bs.written = true;
        bs.writtenPos = tf.Position();
        bs.writtenRot = tf.Rotation();
    }
}

}  // namespace wk
