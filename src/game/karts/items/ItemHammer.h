#pragma once
// A hammer riding on its user's kart for the equip time: it swings round
// at 900 degrees a second and knocks down the first other kart its head
// comes within 1.65 of, or else wears the first block in reach (200 a
// frame). It stays and may hit others later.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class ItemHammer : public Behaviour {
public:
    float pYAngle = 0;
    float pLifetime = 0;
    float pHitRadius = 1.65f;
    Ref<Object> pParent, pRoot, pHammer, pHitDummy;
    std::string originController = "NotSet";

    static constexpr float kBlockDamage = 200;

    // aParent is the user's kart model; a missing parent ends the hammer.
    void Initialize(Object* aParent, float aLifeTime, const std::string& anOriginController);
    // Once per frame: the swing, the end of life, then one hit at most.
    void Update() override;
};

}  // namespace wk::game
