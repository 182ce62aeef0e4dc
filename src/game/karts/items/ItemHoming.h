#pragma once
// A homing missile: runs along the ground at 60 units a second for up to
// 30 seconds, steering at a point a little ahead on the track path or at
// the last kart in list order that is ahead of it and within 40, and
// explodes (without blast) on the first kart within 2 that can be hit.
// It slides off invisible walls.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {
class Rigidbody;
}

namespace wk::game {

class ItemHoming : public Behaviour {
public:
    float pSpeed = 60;
    float pLifetime = 30;
    float pGravity = 40;
    bool pIsGrounded = true;
    Ref<Object> pRoot, pBomb, pShadow, pHelper;
    Ref<Rigidbody> pRigidBody;
    std::string originController = "NotSet";
    float trackProgression = 0;
    int pSplineKnot = 0;
    Vec3 pSplineTangent;
    Vec3 pTargetPosition;

    static constexpr float kHitDistance = 2;
    static constexpr float kLockDistance = 40;
    static constexpr float kLookAhead = 0.025f;

    // On creation: the hidden alignment cube.
    void Awake() override;
    // aSpawnPosition is already raised by 1 unit (ItemManager).
    void Initialize(const Vec3& aSpawnPosition, const Vec3& aDirection, const std::string& anOriginController);
    // Once per frame: target, steering, flight, end of life, kart test.
    void Update() override;
    // Every physics step of a contact: slide along an invisible wall.
    void OnCollisionEnter(const Collision& aCollision) override { SlideOffWalls(aCollision); }
    void OnCollisionStay(const Collision& aCollision) override { SlideOffWalls(aCollision); }
    // The helper goes with the missile.
    void OnDestroy() override;

private:
    void UpdateTarget();
    void SlideOffWalls(const Collision& aCollision);
    void Explode();
    bool pDone = false;
    // The heading a wall contact turned the missile to, taken up by the next update.
    std::optional<Quat> pSlidHeading;
};

}  // namespace wk::game
