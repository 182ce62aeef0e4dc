/*
 * Advances a texture offset by frame time and writes it to a material that it holds only weakly,
 * so a material released elsewhere is skipped.
 */
#include "game/camera/TextureScrollScript.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace wk::game {
namespace {
// Corrects by one length at most: 1.25 becomes 0.25 and -0.25 becomes 0.75, while exactly 1 stays
// 1.
float Wrap01(float v) {
    if (v > 1) v -= 1;
    if (v < 0) v += 1;
    return v;
}
}  // namespace

void TextureScrollScript::Awake() {
    if (auto* r = GetComponent<MeshRenderer>()) pMaterial = r->sharedMaterial();
}

void TextureScrollScript::Update() {
    float dt = engine().time().deltaTime;
    pAccumulatedScrollVector += ScrollVector * dt;
    pAccumulatedScrollVector.x = Wrap01(pAccumulatedScrollVector.x);
    pAccumulatedScrollVector.y = Wrap01(pAccumulatedScrollVector.y);
    if (auto m = pMaterial.lock()) m->SetMainTextureOffset(pAccumulatedScrollVector);
}

void TextureScrollScript::OnDestroy() {
    if (auto m = pMaterial.lock()) m->SetMainTextureOffset({0, 0});
}

}  // namespace wk::game
