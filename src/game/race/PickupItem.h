#pragma once
// One item crate: it bobs and spins, and every kart that comes within 3.75
// (a human's) or 2 (a computer's) in a frame gets an item; the crate is
// back half a second later.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk::game {

class PickupItem : public Behaviour {
public:
    Ref<Object> pRoot, pItem, pShadow;
    Vec3 pRootPosition;
    float pSinOffset = 0;
    float pReactivateTime = 0;

    static constexpr float kHumanReach = 3.75f;
    static constexpr float kComputerReach = 2;
    static constexpr float kRespawnTime = 0.5f;

    // On creation: the bobbing phase.
    void Awake() override;
    void Initialize();
    // Once per frame unless paused: hidden while respawning, else bob, spin
    // and hand out items.
    void Update() override;
};

}  // namespace wk::game
