/*
 * Gives the items their common hit tests, effects and flight setup. The tests read the kart and
 * block lists of TrackData, and Launch numbers items through a counter in ItemManager.
 * MakeAlignHelper comes first in a flying item's life, Launch then places the item, and
 * AlignToGround uses the helper on each update.
 */
#include "game/karts/items/ItemRules.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/GameData.h"
#include "game/data/Loader.h"
#include "game/data/Scripts.h"
#include "game/race/ItemManager.h"
#include "game/karts/KartController.h"
#include "game/karts/KartScript.h"
#include "game/karts/KartSounds.h"
#include "game/karts/items/ItemBlock.h"
#include "game/race/MedalsManager.h"
#include "game/race/TrackData.h"

namespace wk::game::items {

bool RaceFinished() { return RaceLevelState() == LevelScript::gameState::FINISHED; }

void ThrowKartsWithin(const Vec3& aPoint, float aReach) {
    // The empty origin means that no launcher is skipped.
    ForEachKart("", [&](KartController& aKart) {
        if (Distance(aKart.transform().Position(), aPoint) < aReach) aKart.hitItemTornado();
        return false;
    });
}

// Takes the first match in list order, which need not be the nearest. Empty references are passed
// over.
ItemBlock* BlockWithin(const Vec3& aPoint, float aRadius) {
    for (const Ref<ItemBlock>& block : TrackData::blockList)
        if (block && Distance(block->transform().Position(), aPoint) < aRadius) return block.get();
    return nullptr;
}

// Has to be called before the hit is dealt, since it reads the kart's state as it was until then.
void HitOpponentMedal(const std::string& anOrigin, const KartController& aKart) {
    if (anOrigin != GameData::playerData[0].playerControllerName) return;
    if (aKart.isFinished || aKart.pTankEquiped || aKart.pGotHit) return;
    if (Scripts::medalsManager) Scripts::medalsManager->UpdateMedal(MedalsManager::HIT25OPPONENTS, 1);
}

void PlayAt(const std::string& aSound, Object* anObject, const std::string& aSet) {
    // A null object drops the sound, so the result of SpawnEffect can be passed on unchecked.
    if (anObject) KartSounds::PlaySFX3D(aSound, anObject, aSet);
}

Object* SpawnEffect(const std::string& aPath, const Vec3& aPosition, float aLifetime) {
    Object* effect = Loader::LoadSceneObject("Shared", aPath);
    if (!effect) return nullptr;
    effect->transform().SetPosition(aPosition);
    effect->transform().SetRotation(Quat::Identity());
    Engine::Active().Destroy(effect, aLifetime);
    return effect;
}

// The caller owns the helper and must destroy it, as it hangs under a shared object or none and
// not under anOwner. Its name uses the owner's name at this moment, before Launch changes it.
Object* MakeAlignHelper(Object& anOwner) {
    Engine& e = Engine::Active();
    Object* helper = e.CreateObject(anOwner.name + "AlignHelper");
    helper->AddComponent<BoxCollider>()->SetEnabled(false);
    helper->AddComponent<MeshRenderer>()->SetEnabled(false);
    if (Object* helpers = e.Find("KartAlignHelpers")) helper->SetParent(helpers);
    return helper;
}

Rigidbody* Launch(Object& anItem, const std::string& aName, const Vec3& aSpawnPosition, const Vec3& aDirection,
                  Object* aHelper) {
    anItem.transform().SetPosition(aSpawnPosition);
    anItem.transform().SetRotation(Quat::LookRotation(aDirection.Normalized(), Vec3::Up()));
    auto* body = anItem.AddComponent<Rigidbody>();
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    body->SetFreezeRotation(true);
    // Flying items add their own downward force instead.
    body->SetUseGravity(false);
    if (aHelper) aHelper->transform().SetPosition(Vec3::Zero());
    // Rockets and homing missiles share the counter: after two rockets a homing missile becomes
    // "ItemHoming3".
    ItemManager::itemRocketCount += 1;
    anItem.layer = Layers::Items;
    anItem.name = aName + std::to_string(ItemManager::itemRocketCount);
    return body;
}

float AlignToGround(const Transform& anItem, Object* aHelper, Transform& aModel, float aReach, Transform* anExtra) {
    // Starting a unit higher still finds the ground when the item has sunk slightly into it. The
    // returned distance includes that unit.
    const Vec3 origin = anItem.Position() + Vec3::Up();
    // The ground is nearly always close below: a short ray first, the whole reach only when it misses.
    constexpr float kNear = 20;
    auto hit = Physics::Raycast(origin, Vec3::Down(), std::min(aReach, kNear), Layers::Mask(Layers::Ground));
    if (!hit && aReach > kNear) hit = Physics::Raycast(origin, Vec3::Down(), aReach, Layers::Mask(Layers::Ground));
    if (!hit) return -1;
    if (aHelper) {
        Transform& helper = aHelper->transform();
        const Vec3 at = aModel.Position();
        helper.SetPosition(at);
        // On flat ground with the item facing +z this looks along (-1, 0, 0) x (0, 1, 0) = (0, 0,
        // -1), backwards. The -90 pitch below then leaves the helper's z axis on the normal and
        // its y axis along the heading.
        helper.LookAt(at + Cross(-anItem.Right(), hit->normal), hit->normal);
        helper.Rotate(Vec3(-90, 0, 0), Space::Self);
        aModel.SetRotation(helper.Rotation());
        if (anExtra) anExtra->SetRotation(helper.Rotation());
    }
    return Distance(origin, hit->point);
}

}  // namespace wk::game::items
