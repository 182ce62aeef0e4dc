/*
 * Spins a vent model and throws the karts around it on each update, with no lifetime to end it.
 * Initialize places it and numbers it from the counter it shares with tornadoes.
 */
#include "game/karts/items/ItemVent.h"

#include "engine/core/Engine.h"
#include "game/karts/items/ItemRules.h"
#include "game/race/ItemManager.h"

namespace wk::game {

void ItemVent::Initialize(const Vec3& aSpawnPosition) {
    pRoot = &object();
    pVent = object().FindChild("Vent");
    transform().SetPosition(aSpawnPosition);
    ItemManager::itemTornadoCount += 1;
    object().name = "Vent" + std::to_string(ItemManager::itemTornadoCount);
}

void ItemVent::Update() {
    if (pVent) pVent->transform().Rotate(Vec3::Forward(), 10, Space::Self);
    items::ThrowKartsWithin(transform().Position(), kReach);
}

}  // namespace wk::game
