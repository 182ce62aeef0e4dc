/*
 * Throws a spinning balloon and replaces it with a puddle where it comes down. Initialize sets the
 * launch velocity, then Update applies the gravity and measures the ground below until it either
 * calls Burst or removes a balloon that fell out of the world. Both endings set pDone, which keeps
 * later updates from acting on a finished balloon. The puddle is an object of its own, so it
 * outlives the balloon and has its own lifetime.
 */
#include "game/karts/items/ItemBalloon.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Loader.h"
#include "game/karts/items/ItemRules.h"
#include "game/race/ItemManager.h"

namespace wk::game {

namespace {

// The collision shape of a puddle's visible mesh, made once per mesh.
std::shared_ptr<const CollisionMesh> PuddleShape(const std::shared_ptr<Mesh>& aMesh) {
    static std::map<const Mesh*, std::pair<std::weak_ptr<Mesh>, std::shared_ptr<const CollisionMesh>>> shapes;
    auto& entry = shapes[aMesh.get()];
    // The weak pointer guards against a new mesh at the address of a freed one: the key would
    // match, but lock() would not return aMesh. A cached shape does not follow later edits to its
    // mesh.
    if (entry.second && entry.first.lock() == aMesh) return entry.second;
    auto shape = std::make_shared<CollisionMesh>();
    shape->positions = aMesh->vertices;
    // Triangles of all submeshes are merged, so the shape has a single submesh entry covering
    // them.
    for (int s = 0; s < aMesh->SubMeshCount(); ++s) {
        const auto& triangles = aMesh->Triangles(s);
        shape->indices.insert(shape->indices.end(), triangles.begin(), triangles.end());
    }
    shape->submeshes.push_back({shape->TriangleCount(), ""});
    entry = {aMesh, shape};
    return shape;
}

}  // namespace

void ItemBalloon::Initialize(const Vec3& aSpawnPosition, const Vec3& aDirection, const std::string& anOriginController) {
    pRoot = &object();
    pBalloon = object().FindChild("ItemBalloon");
    if (pBalloon)
        pBalloon->transform().SetLocalEulerAngles(
            {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)});
    // Starting 1 above the spawn point keeps a balloon spawned at ground level outside the burst
    // height of 0.5.
    transform().SetPosition(aSpawnPosition + Vec3::Up());
    transform().SetRotation(Quat::LookRotation(aDirection.Normalized(), Vec3::Up()));

    pRigidBody = object().AddComponent<Rigidbody>();
    pRigidBody->SetInterpolation(RigidbodyInterpolation::Interpolate);
    pRigidBody->SetFreezeRotation(true);
    pRigidBody->SetUseGravity(false);
    // The rotation must be set before this, since it turns the local velocity (0, 17, 40) towards
    // aDirection.
    pRigidBody->SetVelocity(transform().TransformDirection({0, 17, pSpeed}));

    ItemManager::itemBalloonCount += 1;
    originController = anOriginController;
    object().layer = Layers::Items;
    object().name = "ItemBalloon" + std::to_string(ItemManager::itemBalloonCount);
}

void ItemBalloon::Update() {
    if (pDone) return;
    if (pBalloon) {
        Transform& model = pBalloon->transform();
        model.Rotate(Vec3::Right(), 10, Space::Self);
        model.Rotate(Vec3::Up(), 10, Space::Self);
        model.Rotate(Vec3::Forward(), 10, Space::Self);
    }
    // Scaling by the mass makes the fall independent of how heavy the body is; the engine's own
    // gravity is switched off in Initialize.
    if (pRigidBody) pRigidBody->AddForce({0, -pGravity * pRigidBody->mass(), 0});

    // Only the ground layer is tested, so karts and puddles below do not burst the balloon.
    auto hit = Physics::Raycast(transform().Position(), Vec3::Down(), 20, Layers::Mask(Layers::Ground));
    if (hit) pDistanceToGround = hit->distance;
    // The distance keeps its last value when the ray misses, hence the check for a hit as well. A
    // distance of 0.49 bursts, exactly 0.5 does not.
    if (hit && pDistanceToGround != -1 && pDistanceToGround < kBurstHeight) {
        Burst(hit->point, hit->normal);
        return;
    }
    if (transform().Position().y < -100) {
        pDone = true;
        engine().Destroy(&object());
    }
}

void ItemBalloon::Burst(const Vec3& aPoint, const Vec3& aNormal) {
    pDone = true;
    if (Object* puddle = Loader::LoadSceneObject("Shared", "Items/ItemBalloonPuddle_Prefab")) {
        // KartScript's ground ray mask covers this layer, so karts can detect the puddle through
        // its collider.
        puddle->layer = Layers::Puddles;
        auto* collider = puddle->AddComponent<MeshCollider>();
        if (auto* renderer = puddle->GetComponent<MeshRenderer>(); renderer && renderer->mesh)
            collider->SetMesh(PuddleShape(renderer->mesh));
        // The small lift along the normal keeps the puddle from coinciding with the ground
        // surface.
        puddle->transform().SetPosition(aPoint + aNormal * 0.003f);
        // The hint must not run parallel to the normal. On flat ground, normal (0, 1, 0), up
        // would, so forward is used until the slope reaches about 18 degrees.
        const Vec3 hint = std::fabs(aNormal.y) > 0.95f ? Vec3::Forward() : Vec3::Up();
        puddle->transform().SetRotation(Quat::LookRotation(aNormal, hint));
        if (!items::RaceFinished())
            items::PlayAt("Effects/WaterSplash" + std::to_string(Random::Range(1, 4)), puddle);
        engine().Destroy(puddle, kPuddleLifetime);
    }
    engine().Destroy(&object());
}

}  // namespace wk::game
