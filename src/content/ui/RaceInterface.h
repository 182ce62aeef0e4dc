#pragma once
// The scene object "Interface" of the race and menu scene: the interface
// root with its controller, and below it the head-up display (hidden until
// the race level has loaded), the intro title card (shown by the head-up
// display) and the fade holder, each built from its layout in assets/ui.
namespace wk {
class Engine;
class Object;
}  // namespace wk

namespace wk::content {

// Builds "Interface" and returns it; a broken layout throws its DataError.
Object* BuildSceneInterface(Engine& anEngine);

}  // namespace wk::content
