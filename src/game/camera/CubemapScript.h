#pragma once
// A live reflection: renders the surroundings from its object's position
// into a cube texture assigned to "_Cube" of its shared material, all six
// faces after every frame, or one face per frame with `oneFacePerFrame`.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace wk::game {

class CubemapScript : public Behaviour {
public:
    int cubemapSize = 256;
    bool oneFacePerFrame = false;
    Camera* pCam = nullptr;  // the hidden capture camera, renders on request
    std::shared_ptr<RenderTexture> rtex;
    Transform* pTransform = nullptr;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    // Creates the capture camera and the cube texture when missing, then
    // renders the faces in the mask (bit i: +X, -X, +Y, -Y, +Z, -Z).
    void UpdateCubemap(int faceMask);

private:
    Ref<Object> pCamObject;
};

}  // namespace wk::game
