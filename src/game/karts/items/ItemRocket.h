#pragma once
// A rocket: flies straight ahead at 150 units a second for 3 seconds, its
// model tilted along the ground, and explodes on the first kart (not its
// launcher) or block within 2, at the end of its life, or one frame after
// touching an invisible wall. The blast hits every other kart within 8.
// Its smoke trail stays 2 seconds after the rocket is gone.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {
class Rigidbody;
}

namespace wk::game {

class ItemRocket : public Behaviour {
public:
    float pSpeed = 150;
    float pLifetime = 3;
    float pGravity = 40;
    Ref<Object> pRoot, pRocket, pRocketTrail, pHelper;
    Ref<Rigidbody> pRigidBody;
    std::string originController = "NotSet";

    static constexpr float kHitDistance = 2;
    static constexpr float kBlastRadius = 8;
    static constexpr float kBlockDamage = 200;

    // On creation: the hidden alignment cube.
    void Awake() override;
    void Initialize(const Vec3& aSpawnPosition, const Vec3& aDirection, const std::string& anOriginController);
    // Once per frame: flight, then the end of life, then the kart and block tests.
    void Update() override;
    // Every physics step of a contact: a wall ends the flight next frame.
    void OnCollisionEnter(const Collision& aCollision) override { WallCheck(aCollision); }
    void OnCollisionStay(const Collision& aCollision) override { WallCheck(aCollision); }
    // The helper goes with the rocket.
    void OnDestroy() override;

private:
    void WallCheck(const Collision& aCollision);
    void Explode();
    void End();
    bool pDone = false;
    bool pTrailOn = false;
};

}  // namespace wk::game
