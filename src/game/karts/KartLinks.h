#pragma once
// The calls the karts make into the race cameras and the item factory.
// Those parts connect them when they are built; an unset link does nothing
// (no shake, no camera effect, no item object).
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace wk {
class Object;
}

namespace wk::game {

struct KartLinks {
    // CameraManager.ShakeCamera(amount, player).
    static std::function<void(float anAmount, int aPlayer)> shakeCamera;
    // CameraManager.GetActiveCamera(): the camera object, or null.
    static std::function<Object*()> activeCamera;
    // ItemManager's spawn calls; the last argument is the origin (controller name).
    using AimedSpawn = std::function<void(const Vec3& aPosition, const Vec3& aDirection, const std::string& anOrigin)>;
    using PlacedSpawn = std::function<void(const Vec3& aPosition, const std::string& anOrigin)>;
    static AimedSpawn spawnItemRocket, spawnItemHoming, spawnItemBalloon;
    static PlacedSpawn spawnItemBlock, spawnItemTornado;
    static std::function<void(Object* aParent, float aLifetime, const std::string& anOrigin)> spawnItemHammer;

    static void ResetForTests();
};

}  // namespace wk::game
