/*
 * Turns named markers in the track scene into working crates and stars and holds the star count of
 * the current race. Each marker's position is dropped to the ground, and a copy of the shared
 * template is put there with its behaviour.
 */
#include "game/race/PickupsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/data/GameData.h"
#include "game/data/Loader.h"
#include "game/race/PickupItem.h"
#include "game/race/PickupStar.h"

namespace wk::game {

int PickupsManager::starsCollected = 0;

namespace {

constexpr float kGroundReach = 20;

template <class T>
Object* Place(const Vec3& aPosition, const std::string& aName, const char* aTemplate) {
    // The ground is looked for before the template is loaded, so a marker without ground leaves no
    // stray object behind.
    auto hit = Physics::Raycast(aPosition, Vec3::Down(), kGroundReach, Layers::Mask(Layers::Ground));
    if (!hit) return nullptr;
    Object* o = Loader::LoadSceneObject("Shared", aTemplate);
    if (!o) {
        Log::Error(std::string("PickupsManager: the template ") + aTemplate + " is missing");
        return nullptr;
    }
    // The position must be set before Initialize, which stores it as the rest position.
    o->transform().SetPosition(hit->point);
    o->name = aName;
    o->AddComponent<T>()->Initialize();
    return o;
}

}  // namespace

void PickupsManager::Initialize() {
    // The count is static and would otherwise carry over from the last race.
    starsCollected = 0;
    for (Object* o : Engine::Active().AllActiveObjects()) {
        const Vec3 at = o->transform().Position();
        const std::string name = o->name;
        if (name.find("PickupItem") != std::string::npos) createPickupItem(at, name);
        if (name.find("PickupStar") != std::string::npos) createPickupStar(at, name);
    }
}

Object* PickupsManager::createPickupItem(const Vec3& aPosition, const std::string& aName) {
    return Place<PickupItem>(aPosition, aName, "Pickups/PickupItem_Prefab");
}

Object* PickupsManager::createPickupStar(const Vec3& aPosition, const std::string& aName) {
    return Place<PickupStar>(aPosition, aName, "Pickups/PickupStar_Prefab");
}

// Does not clear the count, so it may run only once per race: 3 stars on a total of 40 give 43,
// and a second call would give 46.
void PickupsManager::CalculateTotalStars() { GameData::stars += starsCollected; }

}  // namespace wk::game
