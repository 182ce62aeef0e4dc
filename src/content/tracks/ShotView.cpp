/*
 * Stacks two cameras: the sky camera at depth 0 fills the picture with fog and sky, then the
 * shot's camera at depth 2 clears depth alone and draws over it.
 */
#include "content/tracks/ShotView.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"

namespace wk::content {

ShotView AddShotView(Engine& anEngine, Object* aCamera, Color aFog) {
    ShotView shot;
    shot.view = aCamera->AddComponent<Camera>();
    shot.view->depth = 2;
    shot.view->clearFlags = ClearFlags::DepthOnly;
    shot.view->farClipPlane = 3000;
    shot.view->cullingMask &= ~static_cast<uint32_t>(Layers::Mask(Layers::Skybox) | Layers::Mask(Layers::Interface));
    Object* sky = anEngine.CreateObject("ShotSkyboxCamera");
    // Copied once, so turning aCamera after this call leaves the sky behind.
    sky->transform().SetRotation(aCamera->transform().Rotation());
    shot.sky = sky->AddComponent<Camera>();
    shot.sky->depth = 0;
    shot.sky->clearFlags = ClearFlags::SolidColor;
    shot.sky->backgroundColor = aFog;
    shot.sky->cullingMask = static_cast<uint32_t>(Layers::Mask(Layers::Skybox));
    return shot;
}

}  // namespace wk::content
