/*
 * Copies a track's colours and fog density into the engine's render settings as soon as its object
 * wakes. The colours are kept as bytes and converted on the way.
 */
#include "game/race/LevelRenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace wk::game {

Color32 Color32::From(const Color& aColor) {
    // Clamping comes first because a value above 1 would not fit the byte: 1.2 gives 255, and 0.5
    // gives 127.5, rounded to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(aColor.r), byte(aColor.g), byte(aColor.b), byte(aColor.a)};
}

void LevelRenderSettings::Awake() {
    Log::Message("Set Render Settings");
    Engine& e = object().engine();
    RenderSettings& settings = RenderSettings::Get(e);
    settings.ambientLight = ambientColor.ToColor();
    // A scene without a "SunLight" object, or one without a Light, still gets its ambient light
    // and fog.
    if (Object* sun = e.Find("SunLight")) {
        if (Light* light = sun->GetComponent<Light>()) light->color = sunColor.ToColor();
    }
    settings.fog = true;
    settings.fogColor = fogColor.ToColor();
    settings.fogDensity = fogDensity;
    e.Destroy(this);
}

}  // namespace wk::game
