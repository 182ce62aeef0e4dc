#include "content/items/ItemTemplates.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/race/ItemManager.h"

namespace wk::content {

void LinkItemsShot();

void RegisterItemTemplates(Engine& anEngine) {
    LinkItemsShot();
    items::RegisterPickupTemplates(anEngine);
    items::RegisterFlyingItems(anEngine);
    items::RegisterDroppedItems(anEngine);
    items::RegisterItemEffects(anEngine);
    // Items find karts and blocks by distance; they only bump into the
    // track. Karts drive over puddles, which only their ground ray sees.
    for (int other : {Layers::Player, Layers::Items, Layers::Destructibles, Layers::Puddles})
        Physics::IgnoreLayerCollision(Layers::Items, other);
    for (int other : {Layers::Player, Layers::Destructibles, Layers::Puddles})
        Physics::IgnoreLayerCollision(Layers::Puddles, other);
    game::ItemManager::Connect();
}

}  // namespace wk::content
