#pragma once
// Places the item crates and stars of a race at their markers (any object
// whose name holds "PickupItem" or "PickupStar"), on the ground within 20
// below each, and keeps the stars the human players collect in the race.
#include <string>

#include "engine/core/Math.h"

namespace wk {
class Object;
}

namespace wk::game {

class PickupsManager {
public:
    static int starsCollected;

    // Called by the race construction after ItemManager::Initialize.
    static void Initialize();
    // Each builds nothing when no ground lies within 20 below aPosition.
    static Object* createPickupItem(const Vec3& aPosition, const std::string& aName);
    static Object* createPickupStar(const Vec3& aPosition, const std::string& aName);
    // Adds the race's stars to the player's total (saved by the caller).
    static void CalculateTotalStars();

    static void ResetForTests() { starsCollected = 0; }
};

}  // namespace wk::game
