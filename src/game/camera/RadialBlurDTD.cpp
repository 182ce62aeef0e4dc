/*
 * Hooks a radial blur into the camera on the same object as an image effect. Install registers it
 * once, with pEffectId as the mark that it is in place, and OnDisable takes it out and clears the
 * mark so that enabling can install it again. The blur values are read at each render, so changes
 * to them show without a new install.
 */
#include "game/camera/RadialBlurDTD.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace wk::game {

void RadialBlurDTD::Start() {
    if (rbShader.empty()) Log::Error("shader missing!");
    Renderer* r = engine().Get<Renderer>();
    isOpenGL = r && r->DeviceVersion().rfind("OpenGL", 0) == 0;
    pStarted = true;
    Install();
}

// Does nothing before Start, which has yet to determine isOpenGL.
void RadialBlurDTD::OnEnable() {
    if (pStarted) Install();
}

void RadialBlurDTD::OnDisable() {
    if (auto* cam = GetComponent<Camera>(); cam && pEffectId) cam->RemoveImageEffect(pEffectId);
    pEffectId = 0;
}

Material* RadialBlurDTD::material() {
    if (!rbMaterial && !rbShader.empty()) {
        rbMaterial = std::make_shared<Material>(rbShader);
        rbMaterial->name = "RadialBlur";
    }
    return rbMaterial.get();
}

void RadialBlurDTD::Install() {
    auto* cam = GetComponent<Camera>();
    if (!cam || pEffectId || !material()) return;
    ImageEffect effect;
    effect.material = rbMaterial;
    // The callback holds a bare this, so the effect must be removed before the component goes
    // away.
    effect.prepare = [this](Material& m, int w, int h) { OnRenderImage(m, w, h); };
    pEffectId = cam->AddImageEffect(std::move(effect));
}

void RadialBlurDTD::OnRenderImage(Material& m, int aSourceWidth, int aSourceHeight) const {
    m.SetFloat("_BlurStrength", blurStrength);
    m.SetFloat("_BlurWidth", blurWidth);
    // As the effect was authored: the height property carries the width.
    m.SetFloat("_iHeight", isOpenGL ? static_cast<float>(aSourceWidth) : 1.0f);
    m.SetFloat("_iWidth", isOpenGL ? static_cast<float>(aSourceHeight) : 1.0f);
    m.SetFloat("_iDeltaCenterX", deltaCenterX);
    m.SetFloat("_iDeltaCenterY", deltaCenterY);
}

}  // namespace wk::game
