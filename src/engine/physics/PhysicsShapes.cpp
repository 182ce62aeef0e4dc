/*
 * Turns the engine's colliders and rigidbodies into Bullet objects and keeps those up to date.
 * Rebuild comes first: it remakes the colliders that changed, then the bodies made of them, and
 * last drops mesh data that no shape uses; BuildShape and BuildBody do the making, RemoveBody the
 * undoing. SyncPoses then copies moved transforms into the objects that exist, and asks for
 * another Rebuild through MarkDirty when a static collider's scale changed. Bullet holds raw
 * pointers to the shapes and bodies owned by the state records, so an object must leave the Bullet
 * world before anything it points to is freed.
 */
#include "engine/physics/PhysicsWorldImpl.h"

namespace wk {

// ---------------------------------------------------------------- shapes

namespace {

// Contacts with a triangle mesh get the normal of the triangle's face where
// the edge they touch is an inner one.
bool SmoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int partA, int indexA,
                       const btCollisionObjectWrapper* b, int partB, int indexB) {
    // Bullet tests a mesh one triangle at a time, so the wrapper shows a triangle although the
    // object's own shape is the mesh. The triangle's side goes first, with its own part and index,
    // because those look up the edge data that BuildShape generated.
    if (b->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, b, a, partB, indexB);
    else if (a->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, a, b, partA, indexA);
    return true;
}

}  // namespace

// The callback is one global for the whole process, shared by all worlds; setting it again is
// harmless because it is the same function. Bullet calls it only for contacts where an object
// carries CF_CUSTOM_MATERIAL_CALLBACK, which Rebuild sets on static mesh colliders.
void PhysicsWorld::Impl::InstallContactSmoothing() { gContactAddedCallback = SmoothMeshContact; }

// The shape is built around its own origin; the caller adds the collider's centre and rotation.
// Primitives use the absolute scale, so -2 sizes them like 2, while a mesh keeps the sign and is
// mirrored. Null means that the collider has no usable shape.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildShape(Collider& c, const Vec3& scale) {
    Vec3 s = Abs(scale);
    // A box flattened to size 0 on one axis still gets a half extent of 0.0001 there, so no
    // primitive degenerates.
    auto atLeast = [](float v) { return std::max(v, 1e-4f); };
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        // Bullet wants half extents: size (2, 1, 1) at scale (3, 1, 1) gives (3, 0.5, 0.5).
        Vec3 h = Scale(Abs(box->size()), s) * 0.5f;
        return std::make_unique<btBoxShape>(btVector3(atLeast(h.x), atLeast(h.y), atLeast(h.z)));
    }
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    if (auto* sphere = dynamic_cast<SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(atLeast(sphere->radius() * std::max({s.x, s.y, s.z})));
    if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        int axis = cap->direction();
        float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = atLeast(cap->radius() * radial);
        // The collider's height runs from end to end, Bullet's only between the centres of the
        // caps: height 2 with radius 0.5 at scale 1 leaves 1. A capsule shorter than its two caps
        // is clamped to 0 and becomes a sphere.
        float cylinder = std::max(0.0f, cap->height() * s[axis] - 2 * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    if (auto* mc = dynamic_cast<MeshCollider*>(&c)) {
        const auto& mesh = mc->mesh();
        std::string problem = mesh ? mesh->Problem() : "no mesh";
        if (!problem.empty()) {
            Log::Error("MeshCollider on " + c.object().name + ": " + problem);
            return nullptr;
        }
        // Colliders with the same mesh share one entry, so its tree and edge data are built once.
        // The entry keeps a reference to the mesh, which stops the key's address from being reused
        // and keeps alive the arrays that Bullet reads in place.
        MeshEntry& e = meshes[mesh.get()];
        if (!e.shape) {
            e.mesh = mesh;
            // Nothing is copied here: Bullet reads the mesh's own indices and positions, stepping
            // by the strides given. Vec3 must therefore begin with three floats of btScalar's
            // size, and the arrays must not be reallocated while the entry lives.
            e.array = std::make_unique<btTriangleIndexVertexArray>(
                mesh->TriangleCount(), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())),
                static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(mesh->positions.size()),
                reinterpret_cast<btScalar*>(const_cast<Vec3*>(mesh->positions.data())), static_cast<int>(sizeof(Vec3)));
            e.shape = std::make_unique<btBvhTriangleMeshShape>(e.array.get(), true);
            e.edges = std::make_unique<btTriangleInfoMap>();
            btGenerateInternalEdgeInfo(e.shape.get(), e.edges.get());
        }
        // The wrapper only points at the shared shape and applies this collider's scale, so
        // differently scaled copies need no tree of their own.
        return std::make_unique<btScaledBvhTriangleMeshShape>(e.shape.get(), ToBt(scale));
    }
    return nullptr;
}

// ---------------------------------------------------------------- structure

void PhysicsWorld::Impl::RemoveBody(BodyState& bs) {
    // The order matters: out of the world, then the body, then the shapes it points to. The record
    // itself stays registered, and calling this with nothing built does no harm. The body returns
    // only through Rebuild, so the world has to be dirty afterwards.
    if (bs.rb) world.removeRigidBody(bs.rb.get());
    bs.rb.reset();
    bs.compound.reset();
    bs.empty.reset();
    bs.children.clear();
    bs.signature.clear();
}

// Expects the children to be set and their shapes built. Velocity is not set here because Step
// writes the rigidbody's own velocity into Bullet before simulating, so a rebuild does not stop a
// moving body.
void PhysicsWorld::Impl::BuildBody(BodyState& bs) {
    Rigidbody& b = *bs.body;
    // A new body starts where its transform is (SyncPoses puts it there next),
    // so its shapes are laid out around that pose, not the last stepped one.
    Vec3 pos = b.transform().Position();
    Quat rot = b.transform().Rotation();
    // Bullet's body origin is the centre of mass, so the children are placed relative to that:
    // with a centre of mass of (0, 1, 0), a collider at the object's origin lands at (0, -1, 0).
    btTransform frame = Pose(pos + rot * b.centerOfMass(), rot);
    btTransform toLocal = frame.inverse();
    bs.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bs.children.size()));
    // Bullet keeps one friction and one restitution per body, so the first child with a material
    // decides for them all.
    const PhysicsMaterial* material = nullptr;
    for (Collider* c : bs.children) {
        ColliderState* cs = Find(c);
        Transform& t = c->transform();
        bs.compound->addChildShape(toLocal * Pose(t.TransformPoint(c->center()), t.Rotation()), cs->shape.get());
        if (!material && c->material()) material = c->material().get();
    }
    float mass = b.isKinematic() ? 0.0f : b.mass();
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = bs.compound.get();
    if (bs.children.empty()) {
        bs.empty = std::make_unique<btEmptyShape>();
        shape = bs.empty.get();
        // An empty shape has no volume to derive inertia from, and Bullet treats zero inertia as
        // unturnable. This lets torques act: mass 5 gives 2 on each axis.
        inertia = btVector3(mass, mass, mass) * 0.4f;
    } else {
        // A lone collider at the body's centre is used as it is: Bullet sweeps
        // only convex shapes for continuous detection, and a compound is not one.
        const btTransform& only = bs.compound->getChildTransform(0);
        // The limits are tight because the bare shape carries no offset: a squared length of 1e-12
        // is a distance of one millionth.
        if (bs.children.size() == 1 && only.getOrigin().length2() < 1e-12f &&
            only.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f)
            shape = bs.compound->getChildShape(0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = frame;
    info.m_friction = material ? material->friction : 0.6f;
    info.m_restitution = material ? material->bounciness : 0.0f;
    bs.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *bs.rb;
    rb.setUserIndex(kBodyProxy);
    // The user index tells which record type the pointer leads to. The address holds while the
    // list grows, since the list stores owning pointers rather than the records.
    rb.setUserPointer(&bs);
    int flags = rb.getCollisionFlags();
    if (b.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (bs.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    // Without this flag, adding the body would give it the Bullet world's gravity; Step sets
    // gravity for each dynamic body instead.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet's own sleep timer is switched off so that PrepareSleep and NoteSleep decide. A rest
    // record left over from before a rebuild is cleared by one of them, as the new body is awake.
    rb.setActivationState(DISABLE_DEACTIVATION);
    int k = b.constraints();
    rb.setLinearFactor(btVector3(k & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                 k & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                 k & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(k & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                  k & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                  k & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
    if (b.collisionDetectionMode() == CollisionDetectionMode::Continuous && !bs.children.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        // Half extents of 0.5 give a motion threshold of 0.25 and a swept sphere of radius 0.4,
        // which fits inside the shape.
        float smallest = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        rb.setCcdMotionThreshold(smallest * 0.5f);
        rb.setCcdSweptSphereRadius(smallest * 0.8f);
    }
    // Added only after the flags are set, because Bullet chooses the collision group from them on
    // adding. Clearing written then makes the next SyncPoses place the body.
    world.addRigidBody(bs.rb.get());
    bs.written = false;
}

void PhysicsWorld::Impl::Rebuild() {
    // Colliders: which take part, with which body, with which shape.
    for (auto& up : colliders) {
        ColliderState& cs = *up;
        Collider& c = *cs.collider;
        bool part = c.Participates();
        Rigidbody* owner = part ? c.attachedRigidbody() : nullptr;
        Vec3 scale = c.transform().LossyScale();
        // A collider that takes no part has no shape, so its version and scale are not compared.
        bool same = !cs.stale && part == cs.participating && owner == cs.owner && (!part || (cs.builtVersion == c.version() && cs.scale == scale));
        if (same) continue;
        if (cs.object) world.removeCollisionObject(cs.object.get());
        cs.object.reset();
        // Both the former and the new body go, before the shape is freed, because their compounds
        // may point to it. The second pass below rebuilds them.
        for (Rigidbody* b : {cs.owner, owner})
            if (BodyState* bs = b ? Find(b) : nullptr) RemoveBody(*bs);
        cs.shape.reset();
        cs.stale = false;
        // Recorded before the early exits, so a skipped or failed collider is not retried, nor its
        // message repeated, until something about it changes.
        cs.participating = part;
        cs.owner = owner;
        cs.builtVersion = c.version();
        cs.scale = scale;
        if (!part) continue;
        if (owner && dynamic_cast<MeshCollider*>(&c)) {
            Log::Warning("MeshCollider on " + c.object().name + " is skipped: mesh colliders must be static");
            continue;
        }
        cs.shape = BuildShape(c, scale);
        if (!cs.shape || owner) continue;
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setCollisionShape(cs.shape.get());
        cs.object->setUserIndex(kStaticProxy);
        cs.object->setUserPointer(&cs);
        cs.object->setActivationState(ISLAND_SLEEPING);
        if (dynamic_cast<MeshCollider*>(&c))
            cs.object->setCollisionFlags(cs.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        if (c.material()) {
            cs.object->setFriction(c.material()->friction);
            cs.object->setRestitution(c.material()->bounciness);
        } else {
            cs.object->setFriction(0.6f);
        }
        Transform& t = c.transform();
        cs.pos = t.TransformPoint(c.center());
        cs.rot = t.Rotation();
        cs.object->setWorldTransform(Pose(cs.pos, cs.rot));
        world.addCollisionObject(cs.object.get());
    }
    // Bodies: rebuilt when what they are made of changed.
    for (auto& up : bodies) {
        BodyState& bs = *up;
        Rigidbody& b = *bs.body;
        std::vector<Collider*> children;
        std::vector<unsigned> sig;
        bool active = b.object().activeInHierarchy();
        if (active)
            for (auto& cs : colliders)
                if (cs->owner == &b && cs->shape) {
                    children.push_back(cs->collider);
                    sig.push_back(cs->builtVersion);
                }
        // Compares floats by their exact bits; a plain conversion would turn masses 1.2 and 1.4
        // both into 1 and miss the change.
        auto bits = [](float f) {
            unsigned u;
            std::memcpy(&u, &f, sizeof u);
            return u;
        };
        sig.insert(sig.end(), {active ? 1u : 0u, bits(b.mass()), b.isKinematic() ? 1u : 0u,
                               static_cast<unsigned>(b.constraints()), static_cast<unsigned>(b.collisionDetectionMode()),
                               bits(b.centerOfMass().x), bits(b.centerOfMass().y), bits(b.centerOfMass().z),
                               static_cast<unsigned>(children.size())});
        // A changed scale does not show in the signature, but the first pass has already removed
        // such a body, so the missing rb forces the rebuild.
        if (bs.rb && sig == bs.signature && children == bs.children) continue;
        RemoveBody(bs);
        if (!active) continue;
        bs.children = std::move(children);
        BuildBody(bs);
        bs.signature = std::move(sig);
    }
    // Meshes no collider uses any more.
    for (auto it = meshes.begin(); it != meshes.end();) {
        bool used = false;
        // Only a collider with a built shape counts, since that shape points into the entry. A
        // mesh whose colliders are all inactive is dropped and built again when needed.
        for (auto& cs : colliders)
            if (auto* mc = dynamic_cast<MeshCollider*>(cs->collider); mc && mc->mesh().get() == it->first && cs->shape)
                used = true;
        it = used ? std::next(it) : meshes.erase(it);
    }
}

// ---------------------------------------------------------------- poses

void PhysicsWorld::Impl::SyncStatic(ColliderState& cs) {
    Collider& c = *cs.collider;
    Transform& t = c.transform();
    Vec3 p = t.TransformPoint(c.center());
    Quat r = t.Rotation();
    if (p == cs.pos && r == cs.rot) return;
    cs.pos = p;
    cs.rot = r;
    cs.object->setWorldTransform(Pose(p, r));
    // Moving the object does not move its broadphase box; without this a query before the next
    // step would look for it in the old place.
    world.updateSingleAabb(cs.object.get());
}

namespace {

// True when the collider's centre and the own poses along its transform's
// chain of parents are those recorded (a static collider nobody moved).
bool SameChain(const ColliderState& cs) {
    // Comparing local poses avoids working out world poses for colliders that stand still. The
    // index check catches a chain that grew, the final count one that shrank. A new parent with
    // equal local values passes, rightly, as the world pose is then equal too.
    if (cs.collider->center() != cs.checkedCenter) return false;
    size_t i = 0;
    for (const Transform* t = &cs.collider->transform(); t; t = t->Parent(), ++i)
        if (i >= cs.checkedChain.size() || !(cs.checkedChain[i] == LocalPose{t->localPosition, t->localScale, t->localRotation}))
            return false;
    return i == cs.checkedChain.size();
}

void RecordChain(ColliderState& cs) {
    cs.checkedCenter = cs.collider->center();
    cs.checkedChain.clear();
    for (const Transform* t = &cs.collider->transform(); t; t = t->Parent())
        cs.checkedChain.push_back({t->localPosition, t->localScale, t->localRotation});
}

}  // namespace

// Objects moved by code since the last step teleport their bodies.
void PhysicsWorld::Impl::SyncPoses() {
    for (auto& cs : colliders) {
        if (!cs->object || SameChain(*cs)) continue;
        // Scale is built into the shape, so a new pose is not enough. The chain stays unrecorded,
        // and the pass after the rebuild records it.
        if (cs->collider->transform().LossyScale() != cs->scale) {
            owner.MarkDirty();
            continue;
        }
        SyncStatic(*cs);
        RecordChain(*cs);
    }
    for (auto& up : bodies) {
        BodyState& bs = *up;
        if (!bs.rb) continue;
        Rigidbody& b = *bs.body;
        Transform& t = b.transform();
        Vec3 tp = t.Position();
        Quat tr = t.Rotation();
        // Exact equality works because the recorded pose was read back from the transform; any
        // difference means code moved the object. Velocity is left alone by such a move.
        if (bs.written && tp == bs.writtenPos && tr == bs.writtenRot && !b.isKinematic()) continue;
        b.position_ = tp;
        b.rotation_ = tr;
        b.stepped_ = true;
        bs.written = true;
        bs.writtenPos = tp;
        bs.writtenRot = tr;
        btTransform frame = Pose(tp + tr * b.centerOfMass(), tr);
        // For a kinematic body the previous pose stays in Bullet's interpolation transform, from
        // which it derives the velocity that pushes other bodies. A dynamic body has both
        // replaced, so the jump adds no speed.
        if (b.isKinematic()) {
            bs.rb->setWorldTransform(frame);
        } else {
            bs.rb->setCenterOfMassTransform(frame);
        }
        world.updateSingleAabb(bs.rb.get());
    }
}

}  // namespace wk
