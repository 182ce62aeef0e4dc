#pragma once
// A sky tube that spins about its local z axis every physics step while its
// length breathes by up to 4 %.
#include "engine/core/Behaviour.h"

namespace wk::game {

class SkyTubeScript : public Behaviour {
public:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace wk::game
