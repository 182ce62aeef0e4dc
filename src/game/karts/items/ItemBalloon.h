#pragma once
// A paint balloon: lobbed 17 up and 40 forward, it falls under its own
// gravity and bursts into a paint puddle (layer 14, 5 seconds) once the
// ground is less than 0.5 below it. One that finds no ground is removed
// below a height of -100.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {
class Rigidbody;
}

namespace wk::game {

class ItemBalloon : public Behaviour {
public:
    float pSpeed = 40;
    float pGravity = 20;
    float pDistanceToGround = -1;
    Ref<Object> pRoot, pBalloon;
    Ref<Rigidbody> pRigidBody;
    std::string originController = "NotSet";

    static constexpr float kBurstHeight = 0.5f;
    static constexpr float kPuddleLifetime = 5;

    void Initialize(const Vec3& aSpawnPosition, const Vec3& aDirection, const std::string& anOriginController);
    // Once per frame: spin, gravity, the ground below, then burst or fall out.
    void Update() override;

private:
    void Burst(const Vec3& aPoint, const Vec3& aNormal);
    bool pDone = false;
};

}  // namespace wk::game
