/*
 * Flies a rocket straight ahead and ends it on a direct hit or when its lifetime runs out. Awake
 * makes the helper that Launch and AlignToGround use, and Initialize loads the smoke trail as a
 * separate object that Update moves along. Each ending calls Explode for the blast and then End
 * for the removal. A wall only makes the lifetime negative, so it ends the same way as a timeout.
 */
#include "game/karts/items/ItemRocket.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/Loader.h"
#include "game/karts/KartController.h"
#include "game/karts/items/ItemBlock.h"
#include "game/karts/items/ItemRules.h"
#include "game/race/ItemManager.h"

namespace wk::game {

namespace {

void SetEmitting(Object* anEffect, bool anOn) {
    if (!anEffect) return;
    for (ParticleSystem* ps : anEffect->GetComponentsInChildren<ParticleSystem>(true)) ps->emitting = anOn;
}

}  // namespace

void ItemRocket::Awake() { pHelper = items::MakeAlignHelper(object()); }

void ItemRocket::OnDestroy() {
    // The helper isn't a child of the rocket and would otherwise be left behind.
    if (pHelper) engine().Destroy(pHelper.get());
}

void ItemRocket::Initialize(const Vec3& aSpawnPosition, const Vec3& aDirection, const std::string& anOriginController) {
    pRoot = &object();
    pRocket = object().FindChild("ItemRocket");
    pRigidBody = items::Launch(object(), "ItemRocket", aSpawnPosition, aDirection, pHelper.get());
    originController = anOriginController;

    pRocketTrail = Loader::LoadSceneObject("Shared", "Effects/RocketTrail_PS");
    // Kept silent until the first Update has put the trail at the rocket model.
    SetEmitting(pRocketTrail.get(), false);
    if (pRocketTrail) pRocketTrail->transform().SetPosition(aSpawnPosition);
}

void ItemRocket::Update() {
    if (pDone) return;
    pLifetime -= Time::deltaTime();
    if (pRigidBody) {
        // Replaces the whole velocity, vertical part included, so the downward force below doesn't
        // build up from frame to frame.
        pRigidBody->SetVelocity(transform().Forward() * pSpeed);
        pRigidBody->AddForce({0, -pGravity * pRigidBody->mass(), 0});
    }
    // A reach of 20 needs just the short ray. Over a deeper drop the model keeps its last tilt.
    if (pRocket) items::AlignToGround(transform(), pHelper.get(), pRocket->transform(), 20);
    if (pRocketTrail) {
        pRocketTrail->transform().SetPosition(pRocket ? pRocket->transform().Position() : transform().Position());
        if (!pTrailOn) SetEmitting(pRocketTrail.get(), true);
        pTrailOn = true;
    }

    if (pLifetime < 0) {
        Explode();
        End();
        return;
    }

    const Vec3 at = transform().Position();
    bool hit = false;
    items::ForEachKart(originController, [&](KartController& aKart) {
        if (Distance(aKart.transform().Position(), at) >= kHitDistance) return false;
        // Comes before the hit, because the medal isn't counted for a kart whose pGotHit is
        // already set.
        items::HitOpponentMedal(originController, aKart);
        aKart.hitItemRocket();
        hit = true;
        return true;
    });
    // Blocks are tested only when no kart was struck, so one rocket never takes both as its direct
    // hit.
    if (!hit) {
        if (ItemBlock* block = items::BlockWithin(at, kHitDistance)) {
            block->pHealth -= kBlockDamage;
            hit = true;
        }
    }
    if (hit) {
        Explode();
        End();
    }
}

// Deals the blast and shows the effect but leaves the rocket in place; callers follow it with End.
// The visit returns false so that the blast reaches each kart in the radius and not just the
// first.
void ItemRocket::Explode() {
    const Vec3 at = transform().Position();
    items::ForEachKart(originController, [&](KartController& aKart) {
        if (Distance(aKart.transform().Position(), at) < kBlastRadius) {
            items::HitOpponentMedal(originController, aKart);
            aKart.hitItemRocket();
        }
        return false;
    });
    Object* blast = items::SpawnEffect("Effects/RocketExplosion_PS", at, 1.5f);
    if (!items::RaceFinished())
        items::PlayAt("Effects/RocketExplosion" + std::to_string(Random::Range(1, 3)), blast);
}

// The trail stops emitting where the rocket ended; its smoke fades over two seconds.
void ItemRocket::End() {
    // Stops later Updates from exploding again.
    pDone = true;
    engine().Destroy(&object());
    if (pRocketTrail) {
        SetEmitting(pRocketTrail.get(), false);
        engine().Destroy(pRocketTrail.get(), 2);
    }
}

void ItemRocket::WallCheck(const Collision& aCollision) {
    for (const ContactPoint& contact : aCollision.contacts) {
        Collider* other = contact.otherCollider;
        if (other && other->object().name.find("InvisibleWall") != std::string::npos) {
            // Update explodes the rocket on seeing a negative lifetime, which keeps the blast and
            // the destruction out of the collision callback.
            pLifetime = -1;
            return;
        }
    }
}

}  // namespace wk::game
