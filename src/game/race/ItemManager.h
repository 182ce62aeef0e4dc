#pragma once
// The item factory: builds the object of each item a kart launches or
// drops from its Shared template, adds the item's behaviour and starts it.
// The four counters number the items' objects within a race.
#include <string>

#include "engine/core/Math.h"

namespace wk {
class Object;
}

namespace wk::game {

class ItemRocket;
class ItemHoming;
class ItemHammer;
class ItemTornado;
class ItemBalloon;
class ItemBlock;

class ItemManager {
public:
    static int itemRocketCount;   // rockets and homing missiles
    static int itemBalloonCount;
    static int itemBlockCount;
    static int itemTornadoCount;  // tornadoes and vents

    // Resets the counters; called at race construction.
    static void Initialize();

    // Each returns the new item's behaviour, or null when its template is missing.
    static ItemRocket* spawnItemRocket(const Vec3& aSpawnPosition, const Vec3& aDirection,
                                       const std::string& anOriginController);
    // The missile starts 1 unit above aSpawnPosition.
    static ItemHoming* spawnItemHoming(const Vec3& aSpawnPosition, const Vec3& aDirection,
                                       const std::string& anOriginController);
    static ItemHammer* spawnItemHammer(Object* aParent, float aLifeTime, const std::string& anOriginController);
    static ItemTornado* spawnItemTornado(const Vec3& aSpawnPosition, const std::string& anOriginController);
    static ItemBalloon* spawnItemBalloon(const Vec3& aSpawnPosition, const Vec3& aDirection,
                                         const std::string& anOriginController);
    static ItemBlock* spawnItemBlock(const Vec3& aSpawnPosition, const std::string& anOriginController);

    // Connects the karts' item use, the track's vents and its turbo pads to
    // the factory and the behaviours.
    static void Connect();

    static void ResetForTests();
};

}  // namespace wk::game
