/*
 * Steps an index through 1 to 4 on a frame timer and shifts the texture by a quarter per picture,
 * from 0.25 to 1.
 */
#include "game/camera/CrowdScrollScript.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace wk::game {

void CrowdScrollScript::Update() {
    tTime += engine().time().deltaTime;
    if (tTime > scrollSpeed) {
        tTime = 0;
        tIndex += 1;
        if (tIndex > 4) tIndex = 1;
    }
    if (auto* r = GetComponent<MeshRenderer>()) r->material()->SetMainTextureOffset({0, static_cast<float>(tIndex) * 0.25f});
}

}  // namespace wk::game
