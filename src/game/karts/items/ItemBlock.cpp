/*
 * Runs a block that slows down karts' contacts into wear and crumbles when its health is used up.
 * Contacts only change the health; the next Update sees it at or below zero and calls Crumble,
 * which spawns the effects and debris and removes the block. Initialize enters the block in
 * TrackData::blockList and OnDestroy takes it out again. The bounce sound and its countdown are
 * shared between OnCollisionEnter and Update.
 */
#include "game/karts/items/ItemBlock.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Loader.h"
#include "game/karts/KartController.h"
#include "game/karts/items/ItemRules.h"
#include "game/race/ItemManager.h"
#include "game/race/TrackData.h"

namespace wk::game {

namespace {

// The controller of a kart's collider in a contact, or null for anything else.
KartController* KartOf(const ContactPoint& aContact) {
    Collider* other = aContact.otherCollider;
    if (!other || other->object().name.find("Kart") == std::string::npos) return nullptr;
    return other->object().GetComponent<KartController>();
}

// Goes by the name alone, so unlike KartOf it also accepts an object without a KartController.
bool IsKartContact(const ContactPoint& aContact) {
    Collider* other = aContact.otherCollider;
    return other && other->object().name.find("Kart") != std::string::npos;
}

}  // namespace

void ItemBlock::Initialize(const Vec3& aSpawnPosition, const std::string& anOriginController) {
    script = this;
    pRoot = &object();
    pBlock = object().FindChild("ItemBlock");
    pRigidBody = object().GetComponent<Rigidbody>();
    transform().SetPosition(aSpawnPosition);
    ItemManager::itemBlockCount += 1;
    originController = anOriginController;
    object().name = "ItemBlock" + std::to_string(ItemManager::itemBlockCount);
    TrackData::blockList.emplace_back(this);
}

void ItemBlock::Update() {
    if (pDone) return;
    pSoundDelay -= Time::deltaTime();
    if (Rigidbody* body = pRigidBody.get()) {
        // Damps the block by a fifth per update, so a push of 10 falls to 8 and then 6.4; gravity
        // is added afterwards.
        body->SetVelocity(body->velocity() * 0.8f);
        body->AddForce({0, -pGravity * body->mass(), 0});
    }
    if (pHealth <= 0) Crumble();
}

void ItemBlock::Crumble() {
    pDone = true;
    const Vec3 at = transform().Position();
    Object* blast = items::SpawnEffect("Effects/BlockExplosion_PS", at, 1);
    // The sound is bound to the blast where possible, because the block itself is destroyed below.
    if (!items::RaceFinished()) items::PlayAt("Effects/BlockCrumple", blast ? blast : &object());
    if (Object* debris = Loader::LoadSceneObject("Shared", "Items/ItemBlockDebris_Prefab")) {
        debris->transform().SetPosition(at);
        debris->transform().SetRotation(Quat::FromToRotation(Vec3::Up(), transform().Up()));
        engine().Destroy(debris, 5);
    }
    // Called directly so that the list loses the block at once; running it again finds nothing
    // more to remove.
    OnDestroy();
    engine().Destroy(&object());
}

void ItemBlock::OnDestroy() {
    auto& list = TrackData::blockList;
    // Also drops references whose block no longer exists.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<ItemBlock>& b) { return !b || b.get() == this; }),
               list.end());
}

void ItemBlock::OnCollisionEnter(const Collision& aCollision) {
    for (const ContactPoint& contact : aCollision.contacts) {
        if (!IsKartContact(contact) || pSoundDelay > 0) continue;
        if (!items::RaceFinished()) items::PlayAt("Effects/BlockBounce", &object());
        // Set inside the loop, so several contact points in one report make a single sound. It
        // starts even when the race is over and nothing was played.
        pSoundDelay = kBounceSoundDelay;
    }
}

void ItemBlock::OnCollisionStay(const Collision& aCollision) {
    // A crumbled block may still get a contact report, which must not hit a kart any more.
    if (pDone) return;
    Rigidbody* body = pRigidBody.get();
    for (const ContactPoint& contact : aCollision.contacts) {
        KartController* kart = KartOf(contact);
        if (!kart) continue;
        if (kart->pTankEquiped) {
            if (body) {
                auto* kartBody = kart->object().GetComponent<Rigidbody>();
                // The block is thrown the way the kart is moving; the kart's facing serves only
                // when it has no body.
                const Vec3 direction = kartBody ? kartBody->velocity().Normalized() : kart->transform().Forward();
                // The mass acts as the speed here: a block of mass 30 leaves at 30.
                body->SetVelocity(direction * body->mass());
            }
            // Any value at or below zero works; the block crumbles in its next Update, not during
            // the contact.
            pHealth = -1;
        } else {
            kart->hitItemBlock();
            // Wear counts per contact point and report, so a kart touching at three points costs
            // three times kContactWear and is hit three times.
            pHealth -= kContactWear;
        }
    }
}

}  // namespace wk::game
