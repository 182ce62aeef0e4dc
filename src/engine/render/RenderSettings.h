#pragma once
// The look of the open scene: ambient light, exponential fog and the sky
// material drawn by cameras that clear to the skybox. It lives on a scene
// object, so each scene load starts from the defaults.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace wk {

class Engine;

class RenderSettings : public Component {
public:
    Color ambientLight = Color::Bytes(120, 130, 150);
    bool fog = false;
    Color fogColor = Color::Bytes(190, 210, 230);
    float fogDensity = 0.01f;  // fog factor exp(-density * distance)
    std::shared_ptr<Material> skybox;

    // The scene's settings, or nullptr when none were made.
    static RenderSettings* Find(Engine& engine);
    // The scene's settings, made on an object "RenderSettings" when absent.
    static RenderSettings& Get(Engine& engine);
};

}  // namespace wk
