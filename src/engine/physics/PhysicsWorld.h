#pragma once
// The simulated world behind the Physics service: the bodies and colliders
// of one engine, the layer collision matrix, stepping, contact reports and
// queries. Bullet stays behind this header.
#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace wk {

class Collider;
class Engine;
class Rigidbody;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Components register themselves on attach when a world exists; Adopt
    // picks up those of objects made before the world.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Adopt(Engine& engine);

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // The matrix is symmetric; every pair collides until told otherwise.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Layers that `layer` collides with, as a mask.
    int CollisionMask(int layer) const;
    // Whether queries report trigger colliders.
    bool queriesHitTriggers = true;

    // Frame bookkeeping for interpolated bodies: the time the frame adds to
    // the step accumulator and the step length.
    void BeginFrame(float deltaTime, float fixedDeltaTime);
    // One step: transforms and owed forces in, simulate, poses out, contacts.
    void Step(float dt);
    // Brings shapes and static poses up to date with the objects now
    // (queries do this once per step and whenever something was added or changed).
    void SyncTransforms();

    // Nearest hit along the ray within maxDistance on the layers of the mask.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask);
    // Nearest hit of a sphere swept along the ray; distance is how far its centre travelled.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                    RaycastHit& hit);
    // Colliders touching the sphere.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask);

    int stepCount() const { return stepCount_; }

    struct Impl;

private:
    void ApplyInterpolation();

    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    int matrix_[Layers::kCount];
    int stepCount_ = 0;
    // Mirror of the engine's step accumulator, for the interpolation factor.
    double accumulator_ = 0;
    int expectedSteps_ = 0;
    int stepsThisFrame_ = 0;
    float alpha_ = 0;
};

}  // namespace wk
