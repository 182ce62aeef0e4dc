/*
 * Flies a missile that steers along the track path or at a kart ahead, with the rigid body
 * carrying the motion and a helper object tilting the model. Awake makes the helper that
 * Initialize passes to Launch. Each Update picks a target, turns the body and tests for the end;
 * time running out and a kart hit both finish in Explode. Wall contacts between updates leave a
 * heading in pSlidHeading, which the next Update takes up.
 */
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
    // The helper is never made a child of the missile, so it has to be destroyed here or it would
    // stay in the scene.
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

// Aims at a path point first, then lets a kart in range overwrite it. The visit returns false so
// that the whole list is walked. Without a path it leaves early: the old target stays and no kart
// is locked on.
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
    // At a progression of 0.5 this is the path point at 0.525.
    pTargetPosition = TrackData::PathPoint(trackProgression + kLookAhead);

    const Vec3 at = transform().Position();
    items::ForEachKart(originController, [&](KartController& aKart) {
        // The small tolerance lets a kart level with the missile count as ahead.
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
    // The sign tells the side the target lies on and the size grows with its sideways distance.
    // Facing +z with the target at an offset of (5, 0, 10), s is -5 and the turn below is -5 *
    // -0.2 * 8 = 8 towards +x.
    const float s = Cross(pTargetPosition - transform().Position(), transform().Forward()).y;

    if (pBomb) {
        float reach = items::AlignToGround(transform(), pHelper.get(), pBomb->transform(), 200,
                                           pShadow ? &pShadow->transform() : nullptr);
        // The ray starts a unit above the missile: grounded when the missile
        // itself is within 0.1 of the ground (or sunk into it).
        pIsGrounded = reach >= 0 && reach - 1 <= 0.1f;
    }
    const Quat turn = Quat::Euler(0, (s * -0.2f + 0) * 8, 0);
    if (pRigidBody) {
        // Heading and turn go through the body: its transform shows a pose
        // between the last two steps, and writing that back would hold it.
        const Quat heading = pSlidHeading.value_or(pRigidBody->rotation());
        pSlidHeading.reset();
        Vec3 velocity = heading * Vec3::Forward() * pSpeed;
        // Keeps the vertical speed, so that the fall from AddForce builds up over the frames
        // instead of being wiped here.
        velocity.y = pRigidBody->velocity().y;
        pRigidBody->SetVelocity(velocity);
        pRigidBody->MoveRotation(heading * turn);
        // Launch switched the body's own gravity off. Scaling by the mass cancels it out: 40 *
        // 2000 gives a force of 80000 and an acceleration of 40.
        if (!pIsGrounded) pRigidBody->AddForce({0, -pGravity * pRigidBody->mass(), 0});
    } else {
        transform().SetRotation(transform().Rotation() * turn);
    }

    if (pLifetime < 0) {
        Explode();
        return;
    }
    const Vec3 at = transform().Position();
    items::ForEachKart(originController, [&](KartController& aKart) {
        // Karts already hit or carrying the tank are passed by, and the missile flies on.
        if (aKart.pGotHit || aKart.pTankEquiped) return false;
        if (Distance(aKart.transform().Position(), at) >= kHitDistance) return false;
        aKart.hitItemRocket();
        Explode();
        return true;
    });
}

void ItemHoming::Explode() {
    // Makes any later Update return at once, so the missile can't explode twice.
    pDone = true;
    Object* blast = items::SpawnEffect("Effects/RocketExplosion_PS", transform().Position(), 1.5f);
    if (!items::RaceFinished())
        items::PlayAt("Effects/RocketExplosion" + std::to_string(Random::Range(1, 3)), blast);
    engine().Destroy(&object());
}

// Bends the heading a little towards the wall's direction at each contact. Starting from
// pSlidHeading when it is set lets several contacts and physics steps add up before the next
// Update.
void ItemHoming::SlideOffWalls(const Collision& aCollision) {
    for (const ContactPoint& contact : aCollision.contacts) {
        Collider* other = contact.otherCollider;
        if (!other || other->object().name.find("InvisibleWall") == std::string::npos) continue;
        const Quat heading = pSlidHeading ? *pSlidHeading : pRigidBody ? pRigidBody->rotation() : transform().Rotation();
        const Vec3 n = contact.normal.Normalized();
        const Vec3 r = (heading * Vec3::Right()).Normalized();
        Vec3 forward = heading * Vec3::Forward();
        // The case keeps the push forward along the wall whichever way the normal points. Heading
        // (0.7, 0, 0.7) into a wall with normal (-1, 0, 0), the term is (0, 0, -0.05) and forward
        // becomes (0.7, 0, 0.75).
        forward -= Dot(n, r) > 0 ? 0.05f * Cross(Vec3::Up(), n) : 0.05f * Cross(n, Vec3::Up());
        const Quat turned = Quat::LookRotation(forward.Normalized(), heading * Vec3::Up());
        if (pRigidBody) pSlidHeading = turned;  // turned at the next frame's update
        else transform().SetRotation(turned);
    }
}

}  // namespace wk::game
