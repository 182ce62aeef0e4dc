#pragma once
// A radial blur image effect on the camera of its object: every image the
// camera renders passes through a material of `rbShader` with the blur
// properties set just before use.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace wk::game {

class RadialBlurDTD : public Behaviour {
public:
    std::string rbShader;  // shader name, e.g. "ImageEffect/RadialBlur"
    float blurStrength = 2.2f;
    float blurWidth = 1.0f;
    float deltaCenterX = 0;
    float deltaCenterY = 0;
    std::shared_ptr<Material> rbMaterial;
    bool isOpenGL = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The effect's material, made from `rbShader` on first use (nullptr without one).
    Material* material();
    // Sets the shader properties for a source image of this size.
    void OnRenderImage(Material& aMaterial, int aSourceWidth, int aSourceHeight) const;

private:
    void Install();
    int pEffectId = 0;
    bool pStarted = false;
};

}  // namespace wk::game
