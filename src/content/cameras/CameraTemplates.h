#pragma once
namespace wk {
class Engine;
}

namespace wk::content {

// The race's camera templates in the Shared prefabs: "Cameras/DefaultCameraHQ"
// (a view camera) and "Cameras/SkyboxCamera" (draws the "Skybox" layer first,
// behind the view); and the links of the karts and drivers to the cameras.
void RegisterCameraTemplates(Engine& anEngine);

}  // namespace wk::content
