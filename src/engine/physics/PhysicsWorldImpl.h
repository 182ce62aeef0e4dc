#pragma once
// Inside the physics world: the Bullet objects behind each collider and
// body, the pairs in contact, and the helpers the world's parts share.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsPools.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleTriangleAlgorithm.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsRest.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace wk {
namespace {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// What a Bullet object's user pointer leads to.
enum ProxyKind { kStaticProxy = 1, kBodyProxy = 2 };
constexpr float kRayLimit = 1e6f;

}  // namespace

struct MeshEntry {
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    // Which triangle edges are inner ones, so that a body sliding across
    // them is not kicked up by the neighbouring triangle's edge.
    std::unique_ptr<btTriangleInfoMap> edges;
};

// One transform's own pose, as a static collider's world pose is made of them.
struct LocalPose {
    Vec3 position, scale;
    Quat rotation;
    bool operator==(const LocalPose&) const = default;
};

struct ColliderState {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;    // null while not taking part
    std::unique_ptr<btCollisionObject> object;  // static colliders only
    Rigidbody* owner = nullptr;
    bool participating = false;
    bool stale = false;  // its body went away: rebuild it
    unsigned builtVersion = 0;
    Vec3 scale, pos;
    Quat rot;
    // A static collider's centre and the own poses of its transform and its
    // parents up to the root when its pose was last found unchanged: while
    // they stay the same, so does its world pose.
    Vec3 checkedCenter;
    std::vector<LocalPose> checkedChain;
};

struct BodyState {
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> rb;
    std::vector<Collider*> children;  // by compound child index
    std::vector<unsigned> signature;  // what the Bullet body was built from
    bool written = false;
    Vec3 writtenPos, prevPos, curPos;
    Quat writtenRot, prevRot, curRot;
    RestRecord rest;
};

// Pairs that touch: a before b in registration order of the pair's first report.
struct PairContact {
    Ref<Collider> a, b;
    Collider* aRaw = nullptr;
    Collider* bRaw = nullptr;
    std::vector<ContactPoint> points;  // normals from b towards a
    // The bodies a and b moved with in the step that found the pair.
    Ref<Rigidbody> aBody, bBody;
};

class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* c, PhysicsWorld::Impl& impl) : btCollisionDispatcher(c), impl_(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    PhysicsWorld::Impl& impl_;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& w)
        : owner(w), config(PhysicsPools()), dispatcher(&config, *this), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, 0, 0));
        capsuleTriangle = CapsuleTriangleAlgorithm::Register(dispatcher, config);
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    std::unique_ptr<CapsuleTriangleAlgorithm::CreateFunc> capsuleTriangle;  // capsules against mesh triangles
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::unordered_map<const CollisionMesh*, MeshEntry> meshes;
    std::vector<PairContact> contacts;  // the touching pairs, without their points
    std::vector<PairContact> exitsOwed;  // pairs that ended because a collider went away
    // Kept from step to step so that gathering and delivery do not allocate.
    std::vector<PairContact> gathered, previous;
    std::vector<char> seenAgain;
    Collision delivery;

    ColliderState* Find(const Collider* c) {
        for (auto& s : colliders)
            if (s->collider == c) return s.get();
        return nullptr;
    }
    BodyState* Find(const Rigidbody* b) {
        for (auto& s : bodies)
            if (s->body == b) return s.get();
        return nullptr;
    }

    static int LayerOf(const btCollisionObject* o) {
        if (o->getUserIndex() == kStaticProxy)
            return static_cast<ColliderState*>(o->getUserPointer())->collider->object().layer;
        return static_cast<BodyState*>(o->getUserPointer())->body->object().layer;
    }
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
        if (o->getUserIndex() == kStaticProxy) return static_cast<ColliderState*>(o->getUserPointer())->collider;
        auto* bs = static_cast<BodyState*>(o->getUserPointer());
        if (bs->children.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(bs->children.size()))
            return bs->children[static_cast<size_t>(childIndex)];
        return bs->children[0];
    }

    void Rebuild();
    void RemoveBody(BodyState& bs);
    void BuildBody(BodyState& bs);
    std::unique_ptr<btCollisionShape> BuildShape(Collider& c, const Vec3& scale);
    // Installs the global contact callback that smooths contacts on mesh edges.
    static void InstallContactSmoothing();
    void SyncPoses();
    void SyncStatic(ColliderState& cs);
    // Before a step: what bodies allowed to sleep are given, and sleepers
    // woken by a change of it; after it: who rests now.
    void PrepareSleep();
    void NoteSleep();
    void GatherContacts();
    void Deliver(const PairContact& p, int kind);
    void DeliverSide(const Ref<Collider>& self, const Ref<Collider>& other, Rigidbody* mine, Rigidbody* theirs,
                     const std::vector<ContactPoint>& points, bool flip, int kind);
};

}  // namespace wk
