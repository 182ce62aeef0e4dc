#pragma once
// Placed in each track scene: on creation it applies the track's ambient
// light, sun colour and fog, then removes itself.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk::game {

// An RGBA colour with one byte per channel.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Color ToColor() const { return Color::Bytes(r, g, b, a); }
    static Color32 From(const Color& aColor);
};

class LevelRenderSettings : public Behaviour {
public:
    Color32 sunColor;
    Color32 ambientColor;
    Color32 fogColor;
    float fogDensity = 0.002f;

    void Awake() override;
};

}  // namespace wk::game
