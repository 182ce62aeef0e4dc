// The kart body's reactions: item hits, the hop, walls and other karts.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/karts/KartController.h"
#include "game/karts/KartLinks.h"
#include "game/karts/KartScript.h"
#include "game/karts/KartSounds.h"

namespace wk::game {

namespace {

// A case-sensitive search for a part of the name, so "Kart" matches any object with that word
// anywhere in its name.
bool Contains(const std::string& aText, const char* aPart) { return aText.find(aPart) != std::string::npos; }

// A spark effect at a contact, facing along its normal, gone after 1.5 s.
void Sparks(const char* aPath, const ContactPoint& aContact, Object* aParent) {
    Object* sparks = Loader::LoadSceneObject("Shared", aPath);
    if (!sparks) return;
    sparks->transform().SetPosition(aContact.point);
    sparks->transform().SetRotation(Quat::LookRotation(aContact.normal));
    if (aParent) sparks->SetParent(aParent);
    Engine::Active().Destroy(sparks, 1.5f);
}

void Shake(float anAmount, int aPlayer) {
    if (KartLinks::shakeCamera) KartLinks::shakeCamera(anAmount, aPlayer);
}

}  // namespace

// Throws the kart straight up: freezing X and Z holds it over the same spot while
// CheckSpecificKartState tumbles the model. EndHit lifts that freeze when the hit timer runs out.
void KartScript::hitItemRocket() {
    kartState = KartState::HIT;
    isGrounded = false;
    currentSpeed = 0;
    if (IsHuman()) Shake(1.5f, controller->playerID);
    if (!pRigidBody) return;
    pRigidBody->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                               RigidbodyConstraints::FreezePositionZ);
    pRigidBody->SetVelocity({0, CalculateJumpVerticalSpeed(), 0});
}

// The same throw as a rocket; CheckSpecificKartState tells the two apart by the controller's state
// and reads the hammer's own timer.
void KartScript::hitItemHammer() { hitItemRocket(); }

void KartScript::hitHazard() {
    // The skid never calls EndHit, so a hit still running must be ended here or the kart would
    // stay frozen in X and Z.
    if (kartState == KartState::HIT) EndHit();
    kartState = KartState::SKID;
}

void KartScript::hitItemBlock() {
    // The sound and the shake come at most once per 0.4 s and only for a human, but each call
    // costs a tenth of the speed: 20 becomes 18.
    if (IsHuman() && pImpactSoundDelay <= 0) {
        pImpactSoundDelay = 0.4f;
        PlayCollisionSound();
        Shake(0.1f, controller->playerID);
    }
    currentSpeed *= 0.9f;
}

// With isGrounded false, UpdateKartBehavior leaves the velocity alone, so the upward throw is not
// overwritten. currentSpeed takes effect again on landing, less the one percent it loses each
// frame in the air.
void KartScript::hitItemTornado() {
    isGrounded = false;
    currentSpeed = 10;
    if (pRigidBody) pRigidBody->SetVelocity(pRigidBody->velocity() * 0.5f + Vec3(0, 2.5f * CalculateJumpVerticalSpeed(), 0));
}

void KartScript::equipItemTank() {
    // Ends a running hit first, since the tank state does not lift its position freeze. The shield
    // is switched off in CheckSpecificKartState when the tank timer runs out.
    if (kartState == KartState::HIT) EndHit();
    kartState = KartState::TANK;
    if (pItemShield) pItemShield->SetActive(true);
}

void KartScript::PlayCollisionSound() {
    if (!LevelFinished())
        KartSounds::PlaySFX3D("Effects/KartCollision" + std::to_string(Random::Range(1, 4)), &object());
}

// The first contact to make a sound sets the delay, which keeps the other contacts of the same
// collision quiet. UpdateKartBehavior counts the delays down, but not during a hit or a skid.
void KartScript::OnCollisionEnter(const Collision& aCollision) {
    if (Data::pause || !controller || !aCollision.object) return;
    const std::string& other = aCollision.object->name;
    for (const ContactPoint& contact : aCollision.contacts) {
        if (Contains(other, "InvisibleWall")) {
            if (pImpactSoundDelay < 0 && currentSpeed > 2 && IsHuman()) {
                pImpactSoundDelay = 0.1f;
                PlayCollisionSound();
            }
            if (currentSpeed > 10) Sparks("Effects/ImpactSparks_PS", contact, nullptr);
        }
        if (Contains(other, "Kart")) {
            if (pImpactSoundDelay < 0) {
                // A human's kart can sound again after 0.1 s, an AI kart only after 0.5 to 10.5 s.
                pImpactSoundDelay = IsHuman() ? 0.1f : Random::Range(0.0f, 10.0f) + 0.5f;
                PlayCollisionSound();
                Sparks("Effects/SmallImpactSparks_PS", contact, &object());
            }
            // The horn has a delay of its own, so it can sound on a bump whose impact sound is
            // held back.
            if (pHornSoundDelay <= 0) {
                const std::string& c = controller->controllerCharacter;
                if (!LevelFinished()) KartSounds::PlaySFX3D("Characters/" + c + "/" + c + "Horn", &object());
                pHornSoundDelay = Random::Range(3.0f, 20.0f);
            }
        }
    }
}

// Touching anything but an invisible wall counts as standing on the ground. A wall instead turns
// the kart along itself and slows it.
void KartScript::OnCollisionStay(const Collision& aCollision) {
    if (Data::pause || !aCollision.object) return;
    const bool wall = Contains(aCollision.object->name, "InvisibleWall");
    for (const ContactPoint& contact : aCollision.contacts) {
        if (!wall) {
            isGrounded = true;
            continue;
        }
        Transform& root = transform();
        Vec3 n = contact.normal.Normalized();
        float d = Dot(n, root.Right().Normalized());
        // The order of the cross product depends on which side the wall is, so for a kart running
        // along it v points backwards either way. Subtracting a little of v then turns the nose
        // along the wall.
        Vec3 v = d > 0 ? Cross(Vec3::Up(), contact.normal) : Cross(contact.normal, Vec3::Up());
        root.SetForward(root.Forward() - v * 0.05f);
        // Head-on, each contact takes 30 percent, so 40 becomes 28; a kart parallel to the wall
        // loses nothing.
        currentSpeed *= 1 - 0.3f * std::fabs(Dot(n, root.Forward().Normalized()));
    }
}

// Leaving any object clears the flag, even a wall; the next OnCollisionStay with something else
// sets it again.
void KartScript::OnCollisionExit(const Collision&) { isGrounded = false; }

}  // namespace wk::game
