#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/CapsuleTriangleAlgorithm.h"

using namespace wk;

namespace {

// A capsule over a small mesh (a flat square of two triangles and a ramp
// beside it), in a collision world that uses either Bullet's own convex
// test or the exact capsule test for the mesh's triangles.
struct MeshScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::unique_ptr<CapsuleTriangleAlgorithm::CreateFunc> exact;
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> ground;
    btCollisionObject groundObject, capsuleObject;
    btCapsuleShape capsule;

    MeshScene(bool useExact, float radius, float height, const btTransform& pose, bool meshFirst)
        : capsule(radius, height) {
        if (useExact) exact = CapsuleTriangleAlgorithm::Register(dispatcher, config);
        triangles.addTriangle({-2, 0, -2}, {2, 0, 2}, {2, 0, -2});
        triangles.addTriangle({-2, 0, -2}, {-2, 0, 2}, {2, 0, 2});
        triangles.addTriangle({3, 0, -1}, {3, 0, 1}, {5, 1, 0});
        ground = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        groundObject.setCollisionShape(ground.get());
        capsuleObject.setCollisionShape(&capsule);
        capsuleObject.setWorldTransform(pose);
        if (meshFirst) world.addCollisionObject(&groundObject);
        world.addCollisionObject(&capsuleObject);
        if (!meshFirst) world.addCollisionObject(&groundObject);
    }
    ~MeshScene() {
        world.removeCollisionObject(&capsuleObject);
        world.removeCollisionObject(&groundObject);
    }

    // Every contact point, oriented from the mesh towards the capsule.
    struct Point {
        btVector3 normal, onMesh, onCapsule;
        float distance;
    };
    std::vector<Point> Contacts() {
        world.performDiscreteCollisionDetection();
        std::vector<Point> out;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const bool capsuleFirst = manifold->getBody0() == &capsuleObject;
            for (int i = 0; i < manifold->getNumContacts(); ++i) {
                const btManifoldPoint& p = manifold->getContactPoint(i);
                if (capsuleFirst)
                    out.push_back({p.m_normalWorldOnB, p.m_positionWorldOnB, p.m_positionWorldOnA, p.getDistance()});
                else
                    out.push_back({-p.m_normalWorldOnB, p.m_positionWorldOnA, p.m_positionWorldOnB, p.getDistance()});
            }
        }
        return out;
    }
};

btTransform At(const btVector3& position, const btVector3& axis = {0, 0, 1}, float angle = 0) {
    return btTransform(btQuaternion(axis, angle), position);
}

std::string Show(const btVector3& v) {
    return "(" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " + std::to_string(v.z()) + ")";
}

}  // namespace

// The exact test finds what Bullet's convex test finds, point for point:
// over the face, an outer edge and corner of the square, the ramp's top
// corner, a long capsule lying tilted, within and beyond the contact
// distance, and a segment that reaches through the face (which the exact
// test hands to the convex one).
TEST(CapsuleTriangle, ContactsMatchBulletsConvexTestOverFacesEdgesAndCorners) {
    struct Case {
        const char* name;
        float radius, height;
        btTransform pose;
        bool touches;
    };
    const float tilt = SIMD_HALF_PI * 0.85f;
    const std::vector<Case> cases = {
        {"a kart's capsule sunk into the face", 0.5f, 0.2f, At({0.3f, 0.49f, 0.2f}), true},
        {"just above the face, within the contact distance", 0.5f, 0.2f, At({-0.7f, 0.512f, 1.1f}), true},
        {"beyond the contact distance", 0.5f, 0.2f, At({0.3f, 1.2f, 0.2f}), false},
        {"past the square's outer edge", 0.5f, 0.2f, At({2.3f, 0.35f, 0.4f}), true},
        {"off the square's corner", 0.5f, 0.2f, At({2.25f, 0.3f, 2.2f}), true},
        {"at the ramp's top corner", 0.5f, 0.2f, At({5.3f, 1.3f, 0.05f}), true},
        {"on the ramp's slope", 0.5f, 0.2f, At({4.0f, 0.95f, 0.3f}), true},
        {"a long capsule lying tilted on the face", 0.3f, 2.0f, At({0.1f, 0.45f, -0.3f}, {0, 0, 1}, tilt), true},
        {"a long capsule across the ramp's edge", 0.3f, 2.0f, At({3.0f, 0.25f, 0.8f}, {1, 0, 0}, tilt), true},
        {"a segment reaching through the face", 0.3f, 2.0f, At({0.2f, 0.5f, 0.1f}), true},
    };
    for (const Case& c : cases)
        for (bool meshFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (meshFirst ? ", mesh added first" : ", capsule added first"));
            MeshScene bullet(false, c.radius, c.height, c.pose, meshFirst);
            MeshScene exact(true, c.radius, c.height, c.pose, meshFirst);
            const auto want = bullet.Contacts();
            const auto got = exact.Contacts();
            EXPECT_EQ(!want.empty(), c.touches);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); ++i) {
                SCOPED_TRACE("point " + std::to_string(i) + " at " + Show(want[i].onMesh));
                EXPECT_NEAR(got[i].distance, want[i].distance, 1e-4f);
                EXPECT_LT(got[i].normal.distance(want[i].normal), 1e-3f) << Show(got[i].normal) << " " << Show(want[i].normal);
                EXPECT_LT(got[i].onMesh.distance(want[i].onMesh), 1e-3f) << Show(got[i].onMesh);
                EXPECT_LT(got[i].onCapsule.distance(want[i].onCapsule), 1e-3f) << Show(got[i].onCapsule);
            }
        }
}

// Closest points of a segment and a triangle where the convex search has
// none to compare with: through the face, in its plane, parallel above it.
TEST(CapsuleTriangle, SegmentTriangleClosestPointsAtTheHardCases) {
    const btVector3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
    struct Case {
        const char* name;
        btVector3 p0, p1;
        float distance;
        btVector3 onTriangle;
    };
    const std::vector<Case> cases = {
        {"through the face", {1, 1, 1}, {1, -1, 1}, 0, {1, 0, 1}},
        {"ending on the face", {1, 2, 1}, {1, 0, 1}, 0, {1, 0, 1}},
        {"in the plane, outside the hypotenuse", {3, 0, 3}, {5, 0, 3}, std::sqrt(2.0f), {2, 0, 2}},
        {"parallel above an edge, sticking out both ends", {-2, 1, 0}, {6, 1, 0}, 1, {0, 0, 0}},
        {"crossing over a corner", {5, 1, -1}, {5, 1, 1}, std::sqrt(2.0f), {4, 0, 0}},
        {"a point over the face", {1, 3, 1}, {1, 3, 1}, 3, {1, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        btVector3 onSegment, onTriangle;
        const float d = SegmentTriangleClosest(k.p0, k.p1, a, b, c, onSegment, onTriangle);
        EXPECT_NEAR(d, k.distance, 1e-5f);
        EXPECT_NEAR(onSegment.distance(onTriangle), k.distance, 1e-5f);
        // Along an edge the nearest points form a stretch; any of it will do.
        if (std::string(k.name).find("parallel") == std::string::npos)
            EXPECT_LT(onTriangle.distance(k.onTriangle), 1e-5f) << Show(onTriangle);
        else
            EXPECT_NEAR(onTriangle.z(), 0, 1e-5f);
    }
}
