#pragma once
namespace wk {
class Engine;
}

namespace wk::content {

// The item and pickup templates of the "Shared" group ("Pickups/...",
// "Items/...", their "Effects/..." and "Effects/Vent_Prefab"), the
// collision rules of the item and puddle layers, and the links from the
// karts and the track to the item factory.
void RegisterItemTemplates(Engine& anEngine);

namespace items {
void RegisterPickupTemplates(Engine& anEngine);
void RegisterFlyingItems(Engine& anEngine);
void RegisterDroppedItems(Engine& anEngine);
void RegisterItemEffects(Engine& anEngine);
}  // namespace items

}  // namespace wk::content
