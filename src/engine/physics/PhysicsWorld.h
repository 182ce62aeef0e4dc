#pragma once
// The simulated world behind the Physics service: the bodies and colliders
// of one engine, the layer collision matrix, stepping, contact reports and
// queries. Bullet stays behind this header.
#include <memory>
#include <string>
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
    // Something structural changed (shape, settings, activity, a body's
    // kind): the world rebuilds what it holds before the next step or query.
    void MarkDirty() { dirty_ = posesStale_ = true; }

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g) { gravity_ = g; }

    // The matrix is symmetric; every pair of layers collides until told otherwise.
    // A body's colliders collide as the layer of the body's object; rays test
    // each collider's own object layer against their mask.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Layers that `layer` collides with, as a mask.
    int CollisionMask(int layer) const;
    // Reads the matrix from lines "LayerA LayerB" (names from the layer table,
    // or numbers) naming pairs that do not collide; '#' starts a comment.
    // Returns "" or a message naming the line that is wrong.
    std::string LoadIgnoredPairs(const std::string& text, const std::string& sourceName);

    // Frame bookkeeping for interpolated bodies: the time the frame adds to
    // the step accumulator and the step length.
    void BeginFrame(float deltaTime, float fixedDeltaTime);
    // One step: transforms and owed forces in, simulate, poses out, contacts.
    void Step(float dt);
    // Brings shapes and poses up to date with the objects now. Steps do this
    // first; queries do it once after each frame start, step or structural
    // change. Code that moves a collider and queries again before any of
    // those calls it so that the query sees the new pose.
    void SyncTransforms();

    // Nearest hit along the ray within maxDistance on the layers of the mask.
    // Rays start outside shapes: one starting inside a primitive passes through it.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit);

    int stepCount() const { return stepCount_; }

    struct Impl;

private:
    void ApplyInterpolation();
    void ForgetHistoryIfEmpty();

    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    int matrix_[Layers::kCount];
    bool dirty_ = true;
    bool posesStale_ = true;
    int stepCount_ = 0;
    // Mirror of the engine's step accumulator, for the interpolation factor.
    double accumulator_ = 0;
    int expectedSteps_ = 0;
    int stepsThisFrame_ = 0;
    float alpha_ = 1;
};

}  // namespace wk
