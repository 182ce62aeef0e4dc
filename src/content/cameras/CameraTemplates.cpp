/*
 * Hands the resource registry two functions that build the race cameras, and installs the
 * callbacks through which karts and drivers reach the camera manager. RegisterCameraTemplates is
 * the entry point; the builders are passed on there, not run. Both cameras use the same field of
 * view, so the sky drawn by one lines up with the scene drawn over it by the other.
 */
#include "content/cameras/CameraTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraScript.h"
#include "game/camera/SkyboxCameraScript.h"
#include "game/data/Loader.h"
#include "game/karts/KartLinks.h"
#include "game/karts/KartPlayer.h"

namespace wk::content {

// Defined empty in RaceShot.cpp. Calling it gives the linker a reference to that file, so its
// static registration of the "race" shot is not dropped from a static library.
void LinkRaceShot();

namespace {

// The whole circuit of the largest track stays inside the far plane.
constexpr float kViewNear = 0.3f;
constexpr float kViewFar = 1500;
// The sky dome has a radius of 450 around the origin.
constexpr float kSkyFar = 1000;

Object* BuildViewCamera(Engine& e) {
    Object* o = e.CreateObject("DefaultCameraHQ");
    auto* camera = o->AddComponent<Camera>();
    camera->fieldOfView = 45;
    camera->nearClipPlane = kViewNear;
    camera->farClipPlane = kViewFar;
    camera->depth = 2;
    return o;
}

Object* BuildSkyboxCamera(Engine& e) {
    Object* o = e.CreateObject("SkyboxCamera");
    auto* camera = o->AddComponent<Camera>();
    camera->fieldOfView = 45;
    camera->nearClipPlane = 1;
    camera->farClipPlane = kSkyFar;
    camera->depth = 0;
    camera->clearFlags = ClearFlags::SolidColor;
    camera->cullingMask = static_cast<uint32_t>(Layers::Mask(Layers::Skybox));
    o->AddComponent<game::SkyboxCameraScript>();
    return o;
}

void ConnectCameras() {
    using game::CameraManager;
    game::KartLinks::shakeCamera = [](float anAmount, int aPlayer) { CameraManager::ShakeCamera(anAmount, aPlayer); };
    game::KartLinks::activeCamera = [] { return CameraManager::GetActiveCamera(); };
    // The list is read when the callback runs, so cameras added after this point are found. With
    // one camera, index 1 is out of range and nothing happens; an empty slot is skipped too.
    game::KartPlayer::showResultsCamera = [](int aCameraIndex) {
        if (aCameraIndex < 0 || aCameraIndex >= static_cast<int>(CameraManager::cameraList.size())) return;
        if (Object* camera = CameraManager::cameraList[static_cast<size_t>(aCameraIndex)].get())
            if (auto* script = camera->GetComponent<game::CameraScript>()) script->ShowResultsCamera();
    };
}

}  // namespace

void RegisterCameraTemplates(Engine& anEngine) {
    Resources& r = anEngine.resources();
    r.RegisterTemplate(game::Loader::ResourcePath("Shared", "Prefabs/", "Cameras/DefaultCameraHQ"), BuildViewCamera);
    r.RegisterTemplate(game::Loader::ResourcePath("Shared", "Prefabs/", "Cameras/SkyboxCamera"), BuildSkyboxCamera);
    ConnectCameras();
    LinkRaceShot();
}

}  // namespace wk::content
