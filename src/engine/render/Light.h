#pragma once
// The directional sun: it shines along its transform's forward. The first
// enabled light on an active object lights the scene.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {

enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    Color color = Color::Bytes(255, 244, 214);
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;
};

}  // namespace wk
