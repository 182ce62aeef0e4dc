/*
 * Connects an engine's frame and fixed-step calls to its physics world, and forwards the static
 * calls to the world of whichever engine is active. Those calls look the world up anew each time
 * through ActiveWorld() and tolerate its absence: a ray query warns and finds nothing, while
 * setters do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"

namespace wk {

Physics::Physics(Engine& engine) : engine_(engine) { world_.Adopt(engine); }

void Physics::BeginFrame() {
    const TimeState& t = engine_.time();
    world_.BeginFrame(t.deltaTime, t.fixedDeltaTime);
}

void Physics::FixedStep(float dt) { world_.Step(dt); }

// HasActive() is asked before Active() is used, so callers need only test for null.
PhysicsWorld* Physics::ActiveWorld() {
    if (!Engine::HasActive()) return nullptr;
    Physics* p = Engine::Active().Get<Physics>();
    return p ? &p->world_ : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           int layerMask) {
    PhysicsWorld* w = ActiveWorld();
    if (!w) {
        Log::Warning("Physics::Raycast: the engine has no Physics service");
        return std::nullopt;
    }
    RaycastHit hit;
    if (!w->Raycast(origin, direction, maxDistance, layerMask, hit)) return std::nullopt;
    return hit;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = ActiveWorld()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->GetIgnoreLayerCollision(a, b);
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = ActiveWorld();
    // Without a world, callers still get a usable downward gravity.
    return w ? w->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::SetGravity(const Vec3& g) {
    if (PhysicsWorld* w = ActiveWorld()) w->SetGravity(g);
}

}  // namespace wk
