#pragma once
// The physics service: owns the world of one engine, steps it once per
// fixed step and answers the static queries game code uses. Add it with
// engine.AddService<Physics>(engine); bodies and colliders made before it
// are picked up then.
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace wk {

class Physics : public Service {
public:
    explicit Physics(Engine& engine);

    PhysicsWorld& world() { return world_; }

    void BeginFrame() override;
    void FixedStep(float dt) override;

    // Nearest hit along the ray within maxDistance on the layers of the mask,
    // in the active engine's world; nothing when it has no Physics service.
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = Layers::kDefaultRaycastLayers);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

private:
    static PhysicsWorld* ActiveWorld();
    Engine& engine_;
    PhysicsWorld world_;
};

}  // namespace wk
