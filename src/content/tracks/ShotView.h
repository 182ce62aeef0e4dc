#pragma once
// The view of a picture of a track scene (the shots of wildkart-sim): the
// shot's camera draws everything but the sky and the interface over a sky
// camera turned like it, which clears to the track's fog colour.
#include "engine/core/Math.h"

namespace wk {
class Camera;
class Engine;
class Object;
}  // namespace wk

namespace wk::content {

struct ShotView {
    Camera* view = nullptr;
    Camera* sky = nullptr;
};

// Adds both cameras; aCamera is placed and turned already.
ShotView AddShotView(Engine& anEngine, Object* aCamera, Color aFog);

}  // namespace wk::content
