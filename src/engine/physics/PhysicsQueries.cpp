/*
 * Answers ray queries with the nearest collider on the wanted layers. Raycast brings stale
 * transforms up to date, then sends a RayWalk through the broadphase. The walk tests boxes,
 * spheres and capsules with RayConvex and leaves other shapes to Bullet's own ray test; both
 * routes report to one ClosestRay, whose hit fraction shrinks as nearer hits arrive. Raycast
 * finally turns the winner into world-space values and, for a mesh triangle, barycentric and
 * texture coordinates.
 */
#include "engine/physics/PhysicsWorldImpl.h"

namespace wk {

// ---------------------------------------------------------------- queries

namespace {

// Holds the nearest accepted hit so far. Fractions run from 0 at the ray's start to 1 at its end,
// and `collider` stays null until something is accepted.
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
        // Returning the unchanged fraction rejects the hit without shortening the ray, so a
        // collider on an unwanted layer cannot hide one behind it.
        if (!c || !(mask & Layers::Mask(c->object().layer))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        hitObject = o;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a body `part` is a child index, so it must not pass as a triangle number.
        triangle = isStatic && dynamic_cast<MeshCollider*>(c) ? part : -1;
        return r.m_hitFraction;
    }
};

// Exact ray test against a box, sphere or capsule in the shape's own frame
// (d unit). 1 on a hit within maxT from outside the shape, with the distance
// and the outward normal; 0 on a miss; -1 for other shapes.
int RayConvex(const btCollisionShape& shape, const btVector3& p, const btVector3& d, float maxT, float& t,
              btVector3& n) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // Each axis gives the stretch of the ray between two opposite faces; the box is hit
            // where all three overlap. With half extents of 1, a ray from (-3, 0, 0) along +x
            // enters at 2 and leaves at 4, giving t = 2 and normal (-1, 0, 0).
            float enter = -std::numeric_limits<float>::max(), leave = std::numeric_limits<float>::max();
            int axis = -1;
            float side = 0;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to these faces never crosses them: it misses if it starts outside
                // them, and otherwise the axis sets no limit. This also avoids dividing by zero.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (p[i] < -h[i] || p[i] > h[i]) return 0;
                    continue;
                }
                float t1 = (-h[i] - p[i]) / d[i], t2 = (h[i] - p[i]) / d[i];
                float s = -1;  // entering through the face at -h
                if (t1 > t2) {
                    std::swap(t1, t2);
                    s = 1;
                }
                if (t1 > enter) {
                    enter = t1;
                    axis = i;
                    side = s;
                }
                leave = std::min(leave, t2);
            }
            // A negative entry means that the ray starts inside the box or has the box behind it.
            if (axis < 0 || enter > leave || enter < 0 || enter > maxT) return 0;
            t = enter;
            n = btVector3(0, 0, 0);
            n[axis] = side;
            return 1;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(shape).getRadius();
            // These are the terms of t² + 2bt + c = 0, which needs d to be unit. From (-5, 0, 0)
            // along +x with radius 1, b = -5, c = 24 and disc = 1, so t = 4. A negative c means a
            // start inside.
            float b = p.dot(d), c = p.length2() - r * r, disc = b * b - c;
            if (c < 0 || disc < 0) return 0;
            t = -b - std::sqrt(disc);
            if (t < 0 || t > maxT) return 0;
            n = (p + d * t) / r;
            return 1;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            int a = cap.getUpAxis();
            float r = cap.getRadius(), hh = cap.getHalfHeight();
            btVector3 axis(0, 0, 0);
            axis[a] = 1;
            // The start is inside the capsule when it is closer than the radius to the nearest
            // point of the inner segment.
            btVector3 nearestOnAxis = axis * std::clamp(static_cast<float>(p[a]), -hh, hh);
            if ((p - nearestOnAxis).length2() < r * r) return 0;
            float best = std::numeric_limits<float>::max();
            // Removing the part along the axis reduces the side wall to a circle in a plane. A ray
            // along the axis leaves A near zero and can only meet the caps.
            btVector3 pp = p - axis * p[a], dp = d - axis * d[a];
            float A = dp.length2(), B = pp.dot(dp), C = pp.length2() - r * r;
            if (A > 1e-12f && B * B - A * C >= 0) {
                float tc = (-B - std::sqrt(B * B - A * C)) / A;
                // The root belongs to an endless cylinder, so it counts only between the two cap
                // centres.
                if (tc >= 0 && std::fabs(p[a] + d[a] * tc) <= hh) {
                    best = tc;
                    n = (pp + dp * tc) / r;
                }
            }
            for (float sign : {-1.0f, 1.0f}) {
                btVector3 q = p - axis * (sign * hh);
                float b = q.dot(d), disc = b * b - (q.length2() - r * r);
                if (disc < 0) continue;
                float ts = -b - std::sqrt(disc);
                btVector3 at = q + d * ts;
                // Only the outward half of each sphere is surface; the inward half lies within the
                // cylinder. Comparing with `best` keeps the earliest of wall and caps.
                if (ts >= 0 && ts < best && sign * at[a] >= 0) {
                    best = ts;
                    n = at / r;
                }
            }
            if (best > maxT) return 0;
            t = best;
            return 1;
        }
        default: return -1;
    }
}

// Visits the objects whose bounds the ray crosses and tests their shapes.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& aFrom, const btVector3& aTo, float aLength, ClosestRay& aResult)
        : from(aFrom), to(aTo), dir((aTo - aFrom) / aLength), length(aLength), result(aResult) {
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse in place of a division by zero. The signs tell
            // the broadphase which side of a bounding box the ray reaches first on each axis.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kStaticProxy && o->getUserIndex() != kBodyProxy) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& pose = o->getWorldTransform();
        // Colliders outside the mask are passed over before their exact test.
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                if (Wanted(o, i)) Test(o, compound->getChildShape(i), pose * compound->getChildTransform(i), i);
        } else if (Wanted(o, -1)) {
            Test(o, shape, pose, -1);
        }
        // The walk goes on after a hit, since objects are not visited strictly by distance and a
        // later one may be nearer.
        return true;
    }
    bool Wanted(const btCollisionObject* o, int child) const {
        const Collider* c = PhysicsWorld::Impl::ColliderOf(o, child);
        return c && (result.mask & Layers::Mask(c->object().layer));
    }
    void Test(btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, int child) {
        float t = 0;
        btVector3 n;
        // The ray is moved into the shape's frame. The transposed basis undoes a pure rotation, so
        // lengths keep their world scale. The limit is the nearest hit so far: length 10 with
        // fraction 0.4 lets through only distances up to 4.
        int r = RayConvex(*shape, pose.invXform(from), pose.getBasis().transpose() * dir,
                          length * result.m_closestHitFraction, t, n);
        if (r == 1) {
            // The child index travels in the triangle slot, where addSingleResult looks for it
            // when the object is a body.
            btCollisionWorld::LocalShapeInfo info{-1, child};
            btCollisionWorld::LocalRayResult hit(o, &info, pose.getBasis() * n, t / length);
            result.addSingleResult(hit, true);
        } else if (r < 0) {
            btTransform a(btMatrix3x3::getIdentity(), from), b(btMatrix3x3::getIdentity(), to);
            btCollisionWorld::rayTestSingle(a, b, o, shape, pose, result);
        }
    }

    btVector3 from, to, dir;
    float length;
    ClosestRay& result;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
    Vec3 dir = direction.Normalized();
    // A zero direction has no ray to follow, and the negated comparison also turns away a NaN
    // distance.
    if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    if (dirty_ || posesStale_) SyncTransforms();
    // The default distance is infinite, so it is capped to keep the end point finite.
    float length = std::min(maxDistance, kRayLimit);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay cb;
    cb.mask = layerMask;
    RayWalk walk(from, to, length, cb);
    impl_->broadphase.rayTest(from, to, walk);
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
            // The vertices are placed in the world with the same scale, rotation and centre
            // offset, so they can be compared with the hit point.
            v[k] = base + rot * Scale(mesh.positions[idx[k]], s);
        }
        Vec3 e0 = v[1] - v[0], e1 = v[2] - v[0], e2 = hit.point - v[0];
        // Solves e2 = w1 * e0 + w2 * e1 by dot products. For edges (2, 0, 0) and (0, 2, 0) and an
        // offset of (1, 0.5, 0), den is 16, w1 is 0.5 and w2 is 0.25, leaving 0.25 for the first
        // vertex.
        float d00 = Dot(e0, e0), d01 = Dot(e0, e1), d11 = Dot(e1, e1), d20 = Dot(e2, e0), d21 = Dot(e2, e1);
        float den = d00 * d11 - d01 * d01;
        // A triangle with almost no area would divide by about zero, so its barycentric value
        // stays at the default.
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
