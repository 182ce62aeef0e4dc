#pragma once
// A vent of the track: a permanent hazard that throws every kart closer
// than 3, like a tornado.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk::game {

class ItemVent : public Behaviour {
public:
    Ref<Object> pRoot, pVent;

    static constexpr float kReach = 3;

    void Initialize(const Vec3& aSpawnPosition);
    // Once per frame: the spin, then the karts in reach.
    void Update() override;
};

}  // namespace wk::game
