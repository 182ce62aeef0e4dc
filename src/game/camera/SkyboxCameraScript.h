#pragma once
// A skybox camera at the world origin, turned like its view camera and
// drawing into the same viewport, so that the distant scenery modelled
// around the origin lies behind the track whatever the view's position.
#include "engine/core/Behaviour.h"

namespace wk {
class Camera;
class Transform;
}  // namespace wk

namespace wk::game {

class SkyboxCameraScript : public Behaviour {
public:
    // The view camera whose transform it follows.
    Ref<Object> parentCamera;
    float defaultFov = 0;  // its own field of view at initialisation, kept

    // On creation: the camera stays off until the intro or the countdown.
    void Awake() override;
    // Every frame: the view camera's viewport and rotation, at the origin.
    void Update() override;

    void Initialize(Transform* aCamera);
};

}  // namespace wk::game
