#pragma once
// The race's view cameras, one per human player, in creation order: entry 0
// is player one (or the single player), entry 1 player two.
#include <vector>

#include "engine/core/Ref.h"

namespace wk {
class Object;
}

namespace wk::game {

class CameraManager {
public:
    static std::vector<Ref<Object>> cameraList;
    // Camera 1 of the current race.
    static Ref<Object> activeCamera;

    // A new view camera from "Cameras/DefaultCameraHQ" (an empty object when
    // the template is missing) with its CameraScript initialised by number.
    static Object* AddCamera();
    // The first camera whose object is active; the last one when none is;
    // null without cameras.
    static Object* GetActiveCamera();
    // Raises the shake of player aPlayer's camera (split screen: entry
    // aPlayer - 1, else entry 0) to at least anAmount.
    static void ShakeCamera(float anAmount, int aPlayer);
    // Destroys every camera and starts an empty list (activeCamera then
    // reads null once the destruction is done, at the end of the frame).
    static void Reset();

    // Forgets the cameras without destroying them.
    static void ResetForTests();
};

}  // namespace wk::game
