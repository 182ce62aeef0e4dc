#pragma once
// One star: it spins, and the first human kart closer than 2.5 collects it
// for the rest of the race (counted only before the race is FINISHED).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk::game {

class PickupStar : public Behaviour {
public:
    Ref<Object> pRoot, pStar, pShadow;
    Vec3 pRootPosition;

    static constexpr float kReach = 2.5f;

    void Initialize();
    // Once per frame unless paused: spin, then the human karts.
    void Update() override;

private:
    bool pCollected = false;
};

}  // namespace wk::game
