#include "engine/physics/PhysicsWorldImpl.h"

namespace wk {

// ---------------------------------------------------------------- queries

namespace {

struct ClosestRay : btCollisionWorld::RayResultCallback {
    int mask = 0;
    const btCollisionObject* hitObject = nullptr;
    Collider* collider = nullptr;
    btVector3 normal;
    int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->getUserIndex() == kStaticProxy || o->getUserIndex() == kBodyProxy;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const btCollisionObject* o = r.m_collisionObject;
        bool isStatic = o->getUserIndex() == kStaticProxy;
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // A body's compound reports the child index; a static mesh the triangle.
        Collider* c = PhysicsWorld::Impl::ColliderOf(o, isStatic ? -1 : part);
        if (!c || !(mask & Layers::Mask(c->object().layer))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        hitObject = o;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = isStatic && dynamic_cast<MeshCollider*>(c) ? part : -1;
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
    Vec3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    SyncTransforms();
    float length = std::min(maxDistance, kRayLimit);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay cb;
    cb.mask = layerMask;
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(from, to, cb);
    if (!cb.collider) return false;
    hit = RaycastHit{};
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).Normalized();
    hit.collider = cb.collider;
    hit.object = &cb.collider->object();
    hit.rigidbody = cb.collider->attachedRigidbody();
    hit.triangleIndex = cb.triangle;
    if (auto* mc = dynamic_cast<MeshCollider*>(cb.collider); mc && cb.triangle >= 0) {
        const CollisionMesh& mesh = *mc->mesh();
        Transform& t = mc->transform();
        Vec3 s = t.LossyScale();
        Vec3 base = t.TransformPoint(mc->center());
        Quat rot = t.Rotation();
        uint32_t idx[3];
        Vec3 v[3];
        for (int k = 0; k < 3; ++k) {
            idx[k] = mesh.indices[static_cast<size_t>(cb.triangle * 3 + k)];
            v[k] = base + rot * Scale(mesh.positions[idx[k]], s);
        }
        Vec3 e0 = v[1] - v[0], e1 = v[2] - v[0], e2 = hit.point - v[0];
        float d00 = Dot(e0, e0), d01 = Dot(e0, e1), d11 = Dot(e1, e1), d20 = Dot(e2, e0), d21 = Dot(e2, e1);
        float den = d00 * d11 - d01 * d01;
        if (std::fabs(den) > 1e-20f) {
            float w1 = (d11 * d20 - d01 * d21) / den;
            float w2 = (d00 * d21 - d01 * d20) / den;
            hit.barycentric = {1 - w1 - w2, w1, w2};
        }
        if (!mesh.uvs.empty())
            hit.textureCoord = mesh.uvs[idx[0]] * hit.barycentric.x + mesh.uvs[idx[1]] * hit.barycentric.y +
                               mesh.uvs[idx[2]] * hit.barycentric.z;
    }
    return true;
}

}  // namespace wk
