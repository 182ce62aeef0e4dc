/*
 * Captures the surroundings with a hidden camera and hands the cube texture to the object's shared
 * material. UpdateCubemap builds camera and texture on demand, and OnDisable drops both, so the
 * next update after enabling builds them again. Awake has to run first, as it sets the transform
 * used for the position.
 */
#include "game/camera/CubemapScript.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace wk::game {

void CubemapScript::Awake() {
    pTransform = &transform();
    oneFacePerFrame = false;
    UpdateCubemap(63);
}

void CubemapScript::UpdateCubemap(int faceMask) {
    if (!pCam || !pCamObject) {
        Object* o = engine().CreateObject("CubemapCamera");
        pCamObject = Ref<Object>(o);
        pCam = o->AddComponent<Camera>();
        // As bits, -5 is every layer except bit 2.
        pCam->cullingMask = static_cast<uint32_t>(-5);
        pCam->clearFlags = ClearFlags::SolidColor;
        pCam->backgroundColor = Color::Black();
        pCam->farClipPlane = 200;
        pCam->SetEnabled(false);
        o->transform().SetPosition(pTransform->Position());
        o->transform().SetRotation(Quat::Identity());
    }
    if (!rtex) {
        rtex = std::make_shared<RenderTexture>(cubemapSize, cubemapSize, 16, true);
        rtex->name = object().name + " Cubemap";
        if (auto* r = GetComponent<MeshRenderer>())
            if (auto m = r->sharedMaterial()) m->SetTexture("_Cube", rtex);
    }
    pCam->transform().SetPosition(pTransform->Position());
    pCam->RenderToCubemap(*rtex, faceMask);
}

void CubemapScript::LateUpdate() {
    // Frame 8 gives 8 % 6 = 2, hence mask 4: the +Y face.
    if (oneFacePerFrame) UpdateCubemap(1 << static_cast<int>(engine().time().frameCount % 6));
    else UpdateCubemap(63);
}

void CubemapScript::OnDisable() {
    if (pCamObject) engine().Destroy(pCamObject.get());
    pCamObject = {};
    pCam = nullptr;
    // The material is shared, so the slot is emptied just while it still holds this texture.
    if (rtex)
        if (auto* r = GetComponent<MeshRenderer>())
            if (auto m = r->sharedMaterial(); m && m->GetTexture("_Cube") == rtex) m->SetTexture("_Cube", nullptr);
    rtex.reset();
}

}  // namespace wk::game
