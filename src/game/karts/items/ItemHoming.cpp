#include "game/karts/items/ItemHoming.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineShape.h"
#include "game/karts/KartController.h"
#include "game/karts/items/ItemRules.h"
#include "game/race/ItemManager.h"
#include "game/race/TrackData.h"

namespace wk::game {

void ItemHoming::Awake() { pHelper = items::MakeAlignHelper(object()); }

void ItemHoming::OnDestroy() {
    if (pHelper) engine().Destroy(pHelper.get());
}

void ItemHoming::Initialize(const Vec3& aSpawnPosition, const Vec3& aDirection, const std::string& anOriginController) {
    pRoot = &object();
    pBomb = object().FindChild("ItemHoming");
    pShadow = object().FindChild("ItemHomingShadow");
    pRigidBody = items::Launch(object(), "ItemHoming", aSpawnPosition, aDirection, pHelper.get());
    pRigidBody->SetMass(2000);
    originController = anOriginController;
    if (!items::RaceFinished()) items::PlayAt("Effects/HomingFire", &object(), "Loop");
}

void ItemHoming::UpdateTarget() {
    SplineShape* path = TrackData::trackPath.get();
    if (!path) {
        Log::Warning("Warning! Early out at UpdateTrackProgression, no track path found!");
        return;
    }
    Spline::Nearest nearest = path->NearestPoint(transform().Position(), 10);
    pSplineKnot = nearest.knot;
    pSplineTangent = nearest.tangent;
    trackProgression = nearest.alpha;
    pTargetPosition = TrackData::PathPoint(trackProgression + kLookAhead);

    const Vec3 at = transform().Position();
    items::ForEachKart(originController, [&](KartController& aKart) {
        if (aKart.trackProgression > trackProgression - 0.00001f &&
            Distance(aKart.transform().Position(), at) < kLockDistance)
            pTargetPosition = aKart.transform().Position();
        return false;
    });
}

void ItemHoming::Update() {
    if (pDone) return;
    pLifetime -= Time::deltaTime();
    UpdateTarget();
    const float s = Cross(pTargetPosition - transform().Position(), transform().Forward()).y;

    if (pBomb) {
        float reach = items::AlignToGround(transform(), pHelper.get(), pBomb->transform(), 200,
                                           pShadow ? &pShadow->transform() : nullptr);
        pIsGrounded = reach >= 0 && reach <= 0.1f;
    }
    if (pRigidBody) {
        Vec3 velocity = transform().Forward() * pSpeed;
        velocity.y = pRigidBody->velocity().y;
        pRigidBody->SetVelocity(velocity);
    }
    transform().Rotate(Vec3(0, (s * -0.2f + 0) * 8, 0), Space::Self);
    if (!pIsGrounded && pRigidBody) pRigidBody->AddForce({0, -pGravity * pRigidBody->mass(), 0});

    if (pLifetime < 0) {
        Explode();
        return;
    }
    const Vec3 at = transform().Position();
    items::ForEachKart(originController, [&](KartController& aKart) {
        if (aKart.pGotHit || aKart.pTankEquiped) return false;
        if (Distance(aKart.transform().Position(), at) >= kHitDistance) return false;
        aKart.hitItemRocket();
        Explode();
        return true;
    });
}

void ItemHoming::Explode() {
    pDone = true;
    Object* blast = items::SpawnEffect("Effects/RocketExplosion_PS", transform().Position(), 1.5f);
    if (!items::RaceFinished())
        items::PlayAt("Effects/RocketExplosion" + std::to_string(Random::Range(1, 3)), blast);
    engine().Destroy(&object());
}

void ItemHoming::SlideOffWalls(const Collision& aCollision) {
    for (const ContactPoint& contact : aCollision.contacts) {
        Collider* other = contact.otherCollider;
        if (!other || other->object().name.find("InvisibleWall") == std::string::npos) continue;
        const Vec3 n = contact.normal.Normalized();
        const Vec3 r = transform().Right().Normalized();
        Vec3 forward = transform().Forward();
        forward -= Dot(n, r) > 0 ? 0.05f * Cross(Vec3::Up(), n) : 0.05f * Cross(n, Vec3::Up());
        transform().SetRotation(Quat::LookRotation(forward.Normalized(), transform().Up()));
    }
}

}  // namespace wk::game
