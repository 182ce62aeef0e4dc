/*
 * Follows a view camera's rotation and viewport but not its position or field of view. Update does
 * nothing until Initialize has supplied an object to follow.
 */
#include "game/camera/SkyboxCameraScript.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace wk::game {

void SkyboxCameraScript::Awake() {
    if (Camera* c = GetComponent<Camera>()) c->SetEnabled(false);
}

void SkyboxCameraScript::Initialize(Transform* aCamera) {
    // A null transform clears the link, which makes Update return early.
    parentCamera = aCamera ? &aCamera->object() : nullptr;
    object().name = "SkyboxCamera";
    if (Camera* c = GetComponent<Camera>()) defaultFov = c->fieldOfView;
}

void SkyboxCameraScript::Update() {
    if (!parentCamera) return;
    Transform& view = parentCamera->transform();
    if (const Camera* viewCamera = parentCamera->GetComponent<Camera>())
        if (Camera* own = GetComponent<Camera>()) own->rect = viewCamera->rect;
    transform().SetRotation(view.Rotation());
    transform().SetPosition(Vec3::Zero());
}

}  // namespace wk::game
