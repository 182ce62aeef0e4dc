/*
 * Collides a capsule with a triangle in Bullet by treating the capsule as a segment with a margin
 * around it. Register puts the creator into the dispatcher, which then makes one algorithm per
 * pair, and processCollision finds the nearest points of segment and triangle and adds at most one
 * contact from them. When the segment touches or crosses the triangle those points give no
 * direction, so the pair is handed to Bullet's general algorithm, writing to the same manifold.
 * The geometry helpers work in world space and keep no state.
 */
#include "engine/physics/CapsuleTriangleAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <new>

namespace wk {

namespace {

// Below this distance the segment counts as reaching the triangle.
constexpr float kMeet = 1e-4f;
// Compared with squared lengths among others, so a segment shorter than about 1e-6 counts as a
// point.
constexpr float kTiny = 1e-12f;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// The closest points of segments [p, p + d] and [q, q + e].
float SegmentSegmentClosest(const btVector3& p, const btVector3& d, const btVector3& q, const btVector3& e,
                            btVector3& onFirst, btVector3& onSecond) {
    const btVector3 r = p - q;
    const float dd = d.dot(d), ee = e.dot(e), er = e.dot(r);
    float s = 0, t = 0;
    if (dd <= kTiny && ee <= kTiny) {
        s = t = 0;
    } else if (dd <= kTiny) {
        // The first segment is a point here, so its projection onto the second is the answer.
        t = Clamp01(er / ee);
    } else {
        const float dr = d.dot(r);
        if (ee <= kTiny) {
            s = Clamp01(-dr / dd);
        } else {
            const float de = d.dot(e), det = dd * ee - de * de;
            // The point of the first segment nearest to the second one's endless line. Parallel
            // segments have a det near 0, where any start will do, so s begins at 0.
            s = det > kTiny ? Clamp01((de * er - dr * ee) / det) : 0.0f;
            t = (de * s + er) / ee;
            // When t falls outside 0 to 1 it is pinned to that end and s is solved again for the
            // end point. With p = (0,0,0), d = (1,0,0), q = (2,1,0), e = (0,1,0), t comes out as
            // -1 and becomes 0, and s is clamped from 2 to 1.
            if (t < 0) {
                t = 0;
                s = Clamp01(-dr / dd);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((de - dr) / dd);
            }
        }
    }
    onFirst = p + d * s;
    onSecond = q + e * t;
    return onFirst.distance(onSecond);
}

// The nearest of the triangle's edges to segment [p, p + d].
float SegmentEdgesClosest(const btVector3& p, const btVector3& d, const btVector3* v, btVector3& onSegment,
                          btVector3& onTriangle) {
    float best = SIMD_INFINITY;
    for (int i = 0; i < 3; ++i) {
        btVector3 s, q;
        // The modulo closes the loop: the last edge runs from corner 2 back to corner 0.
        const float dist = SegmentSegmentClosest(p, d, v[i], v[(i + 1) % 3] - v[i], s, q);
        if (dist < best) {
            best = dist;
            onSegment = s;
            onTriangle = q;
        }
    }
    return best;
}

// The point of triangle v nearest to p, by the region of the triangle's
// plane that p lies over: a corner, an edge or the face.
btVector3 PointTriangleClosest(const btVector3& p, const btVector3* v) {
    const btVector3 &a = v[0], &b = v[1], &c = v[2];
    const btVector3 ab = b - a, ac = c - a;
    const btVector3 ap = p - a;
    // The last letter tells which corner p is measured from: p for a, q for b, r for c. These six
    // dot products decide every region below.
    const float abp = ab.dot(ap), acp = ac.dot(ap);
    if (abp <= 0 && acp <= 0) return a;
    const btVector3 bp = p - b;
    const float abq = ab.dot(bp), acq = ac.dot(bp);
    if (abq >= 0 && acq <= abq) return b;
    // overA, overB and overC are the unscaled weights of the corners. One at or below 0 puts p's
    // projection on or beyond the edge opposite that corner, here ab.
    const float overC = abp * acq - abq * acp;
    // With a = (0,0,0), b = (4,0,0) and p = (1,-2,0), abp is 4 and abq is -12, so the point lies
    // 4/16 along ab, at (1,0,0).
    if (overC <= 0 && abp >= 0 && abq <= 0) return a + ab * (abp / (abp - abq));
    const btVector3 cp = p - c;
    const float abr = ab.dot(cp), acr = ac.dot(cp);
    if (acr >= 0 && abr <= acr) return c;
    const float overB = abr * acp - abp * acr;
    if (overB <= 0 && acp >= 0 && acr <= 0) return a + ac * (acp / (acp - acr));
    const float overA = abq * acr - abr * acq;
    if (overA <= 0 && acq - abq >= 0 && abr - acr >= 0)
        return b + (c - b) * ((acq - abq) / ((acq - abq) + (abr - acr)));
    // The sum equals the squared length of the triangle's normal, that is, four times its area
    // squared.
    const float area = overA + overB + overC;
    if (area <= kTiny) {
        // A triangle without area: its nearest edge.
        btVector3 onPoint, onEdge;
        SegmentEdgesClosest(p, btVector3(0, 0, 0), v, onPoint, onEdge);
        return onEdge;
    }
    // With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,1,5), the weights of a, b and c are
    // 128, 64 and 64 out of 256, giving (1,1,0).
    return a + ab * (overB / area) + ac * (overC / area);
}

// True when segment [p0, p1] passes through the triangle's face.
bool SegmentPiercesTriangle(const btVector3& p0, const btVector3& p1, const btVector3* v) {
    const btVector3 n = (v[1] - v[0]).cross(v[2] - v[0]);
    // Signed heights over the plane, scaled by the length of n; only their signs and ratio are
    // used, so n need not be normalised.
    const float h0 = n.dot(p0 - v[0]), h1 = n.dot(p1 - v[0]);
    // Equal heights mean a segment parallel to the plane or a triangle without a normal; leaving
    // here also keeps the division below from dividing by 0.
    if ((h0 > 0 && h1 > 0) || (h0 < 0 && h1 < 0) || h0 == h1) return false;
    const btVector3 x = p0 + (p1 - p0) * (h0 / (h0 - h1));
    // The crossing must not lie outside any edge; a point exactly on an edge counts as inside. As
    // n comes from the same corner order, either winding works.
    for (int i = 0; i < 3; ++i)
        if ((v[(i + 1) % 3] - v[i]).cross(x - v[i]).dot(n) < 0) return false;
    return true;
}

}  // namespace

// If the segment does not cross the face, some nearest pair has an end of the segment or a point
// on a triangle edge, so testing both ends and the three edges is enough. Both output points are
// set on every path.
float SegmentTriangleClosest(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b,
                             const btVector3& c, btVector3& onSegment, btVector3& onTriangle) {
    const btVector3 v[3] = {a, b, c};
    const btVector3 d = p1 - p0;
    onSegment = p0;
    onTriangle = PointTriangleClosest(p0, v);
    float best = onSegment.distance(onTriangle);
    if (d.length2() <= kTiny) return best;
    // Must be tested apart from the ends and edges: a long segment through the middle of the face
    // may be far from touching by those measures.
    if (SegmentPiercesTriangle(p0, p1, v)) {
        const btVector3 n = (b - a).cross(c - a);
        const float h0 = n.dot(p0 - a), h1 = n.dot(p1 - a);
        // The heights differ here, or SegmentPiercesTriangle would have returned false, so the
        // division is defined.
        onSegment = onTriangle = p0 + d * (h0 / (h0 - h1));
        return 0;
    }
    const btVector3 end = PointTriangleClosest(p1, v);
    if (const float dist = p1.distance(end); dist < best) {
        best = dist;
        onSegment = p1;
        onTriangle = end;
    }
    btVector3 s, q;
    if (const float dist = SegmentEdgesClosest(p0, d, v, s, q); dist < best) {
        best = dist;
        onSegment = s;
        onTriangle = q;
    }
    return best;
}

// The configuration's own function is kept as the fallback for touching pairs. The dispatcher
// stores only a raw pointer to the creator, so the caller must keep the returned object alive as
// long as the dispatcher may use it. Only the order capsule first, triangle second is registered.
std::unique_ptr<CapsuleTriangleAlgorithm::CreateFunc> CapsuleTriangleAlgorithm::Register(
    btCollisionDispatcher& aDispatcher, btCollisionConfiguration& aConfig) {
    auto creator = std::make_unique<CreateFunc>(
        aConfig.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE));
    aDispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, creator.get());
    return creator;
}

btCollisionAlgorithm* CapsuleTriangleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper*, const btCollisionObjectWrapper*) {
    // The memory comes from the dispatcher and must go back to it, so the object is built in place
    // rather than with plain new.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
    return new (memory) CapsuleTriangleAlgorithm(ci, *this);
}

CapsuleTriangleAlgorithm::CapsuleTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                   const CreateFunc& aCreator)
    : btCollisionAlgorithm(ci), creator_(aCreator), manifold_(ci.m_manifold) {}

CapsuleTriangleAlgorithm::~CapsuleTriangleAlgorithm() {
    // A manifold handed in through the construction info belongs to the caller and is left alone.
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                                btManifoldResult* result) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* capsuleSide = body0;
    const btCollisionObjectWrapper* triangleSide = body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());
    const auto* triangle = static_cast<const btTriangleShape*>(triangleSide->getCollisionShape());

    const btTransform& at = capsuleSide->getWorldTransform();
    // The column is the capsule's axis in world space. Bullet's half height leaves out the caps,
    // so the two ends are the centres of the cap spheres.
    const btVector3 half = at.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const btTransform& tt = triangleSide->getWorldTransform();
    btVector3 onSegment, onTriangle;
    const float between =
        SegmentTriangleClosest(at.getOrigin() + half, at.getOrigin() - half, tt(triangle->m_vertices1[0]),
                               tt(triangle->m_vertices1[1]), tt(triangle->m_vertices1[2]), onSegment, onTriangle);
    // The normal below is divided by this distance, so near 0 its direction would be noise or
    // undefined.
    if (between < kMeet) {
        ProcessByGeneral(body0, body1, info, result);
        return;
    }
    const float capsuleMargin = capsule->getMargin(), triangleMargin = triangle->getMargin();
    // Bullet uses the capsule's radius as its margin. With 0.55 between the points and margins of
    // 0.5 and 0.04 the gap is 0.01; a negative value is the depth of overlap.
    const float distance = between - capsuleMargin - triangleMargin;
    const float limit = capsuleMargin + triangleMargin + manifold_->getContactBreakingThreshold() +
                        result->m_closestPointDistanceThreshold;
    // Overlap passes at any depth, since squaring alone would reject a large negative distance.
    // Pairs slightly apart pass too, so a contact can exist before the surfaces meet.
    if (distance < 0 || distance * distance < limit * limit) {
        const btVector3 normal = (onSegment - onTriangle) / between;  // towards the capsule
        // Bullet expects the contact point on the second body and the normal pointing from it to
        // the first, hence the triangle's surface.
        result->addContactPoint(normal, onTriangle + normal * triangleMargin, distance);
    }
    // Refreshing drops stale contacts; a manifold that came from outside is left to its owner to
    // refresh.
    if (ownManifold_) result->refreshContactPoints();
}

void CapsuleTriangleAlgorithm::ProcessByGeneral(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                                btManifoldResult* result) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = m_dispatcher;
    // Sharing the manifold puts the contacts where this algorithm's own would go, and they outlast
    // the temporary object.
    ci.m_manifold = manifold_;
    btCollisionAlgorithm* general = creator_.general->CreateCollisionAlgorithm(ci, body0, body1);
    general->processCollision(body0, body1, info, result);
    // The object lives in dispatcher memory, so it is destroyed by hand and then freed there;
    // delete would use the wrong allocator.
    general->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(general);
    if (ownManifold_) result->refreshContactPoints();
}

}  // namespace wk
