#pragma once
// A capsule against one triangle of a mesh, for the mesh's narrow phase:
// the closest points of the capsule's segment and the triangle are found
// exactly instead of by the general convex search, and reported as that
// search reports them (normal from the triangle towards the capsule, point
// on the triangle's surface, distance between the surfaces with both
// margins taken off, the same distance limit). A segment that reaches the
// triangle itself has no closest points to go by; the general algorithm
// handles that case.
#include <btBulletCollisionCommon.h>

#include <memory>

namespace wk {

// The closest points of segment [p0, p1] and triangle (a, b, c): onSegment
// and onTriangle; returns their distance. Zero when they meet.
float SegmentTriangleClosest(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b,
                             const btVector3& c, btVector3& onSegment, btVector3& onTriangle);

class CapsuleTriangleAlgorithm : public btCollisionAlgorithm {
public:
    // Creates the algorithm for (capsule, triangle) pairs, the order in which
    // a mesh's narrow phase asks; `general` is the algorithm it stands in for.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* aGeneral) : general(aGeneral) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionAlgorithmCreateFunc* general;
    };

    // Puts the algorithm in place of the configuration's for capsule against
    // triangle; the creator must outlive the dispatcher's use of it.
    static std::unique_ptr<CreateFunc> Register(btCollisionDispatcher& aDispatcher, btCollisionConfiguration& aConfig);

    CapsuleTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const CreateFunc& aCreator);
    ~CapsuleTriangleAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

private:
    // Hands the pair to the general algorithm for this one test.
    void ProcessByGeneral(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result);

    const CreateFunc& creator_;
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

}  // namespace wk
