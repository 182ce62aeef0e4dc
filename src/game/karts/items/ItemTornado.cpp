/*
 * Spins a tornado model on the spot and throws the karts around it until its lifetime runs out.
 * Initialize places and names it; each Update counts down first, so no kart is thrown in the frame
 * that ends it.
 */
#include "game/karts/items/ItemTornado.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/karts/items/ItemRules.h"
#include "game/race/ItemManager.h"

namespace wk::game {

void ItemTornado::Initialize(const Vec3& aSpawnPosition, const std::string& anOriginController) {
    pRoot = &object();
    pTornado = object().FindChild("ItemTornado");
    transform().SetPosition(aSpawnPosition);
    // Vents raise the same counter.
    ItemManager::itemTornadoCount += 1;
    originController = anOriginController;
    object().name = "ItemTornado" + std::to_string(ItemManager::itemTornadoCount);
}

void ItemTornado::Update() {
    pLifetime -= Time::deltaTime();
    if (pTornado) pTornado->transform().Rotate(Vec3::Forward(), 10, Space::Self);
    if (pLifetime < 0) {
        engine().Destroy(&object());
        return;
    }
    items::ThrowKartsWithin(transform().Position(), kReach);
}

}  // namespace wk::game
