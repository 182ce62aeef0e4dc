#pragma once
// A tornado standing where it was dropped for 10 seconds: every kart
// closer than 3, its own launcher too, is thrown.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk::game {

class ItemTornado : public Behaviour {
public:
    float pLifetime = 10;
    Ref<Object> pRoot, pTornado;
    std::string originController = "NotSet";

    static constexpr float kReach = 3;

    void Initialize(const Vec3& aSpawnPosition, const std::string& anOriginController);
    // Once per frame: the spin, the end of life, then the karts in reach.
    void Update() override;
};

}  // namespace wk::game
