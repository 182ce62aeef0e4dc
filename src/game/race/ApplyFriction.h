#pragma once
// Damps knocked-about scenery: every frame the body loses a tenth of its
// velocity and is pressed to the ground.
#include "engine/core/Behaviour.h"

namespace wk::game {

class ApplyFriction : public Behaviour {
public:
    void Update() override;
};

}  // namespace wk::game
