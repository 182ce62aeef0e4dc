/*
 * Keeps the view cameras in a list whose order is the link between a player and a camera:
 * AddCamera appends and ShakeCamera indexes by player number. The entries are references that can
 * read empty once an object is gone, so the list's length alone does not prove that a camera
 * exists.
 */
#include "game/camera/CameraManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/camera/CameraScript.h"
#include "game/data/GameData.h"
#include "game/data/Loader.h"

namespace wk::game {

std::vector<Ref<Object>> CameraManager::cameraList;
Ref<Object> CameraManager::activeCamera;

Object* CameraManager::AddCamera() {
    // Counted before the append, so the first camera gets number 1 and becomes activeCamera.
    const int n = static_cast<int>(cameraList.size());
    Object* camera = Loader::LoadSceneObject("Shared", "Cameras/DefaultCameraHQ");
    if (!camera) camera = Engine::Active().CreateObject("Camera");
    camera->AddComponent<CameraScript>()->Initialize(n + 1);
    if (n == 0) activeCamera = camera;
    cameraList.emplace_back(camera);
    return camera;
}

Object* CameraManager::GetActiveCamera() {
    if (cameraList.empty()) return nullptr;
    for (const Ref<Object>& camera : cameraList)
        if (camera && camera->activeInHierarchy()) return camera.get();
    return cameraList.back().get();
}

void CameraManager::ShakeCamera(float anAmount, int aPlayer) {
    const int index = GameData::splitScreen ? aPlayer - 1 : 0;
    if (index < 0 || index >= static_cast<int>(cameraList.size()) || !cameraList[static_cast<size_t>(index)]) return;
    // The larger value wins: a jolt of 0.1 does not cut short a shake still at 0.5.
    if (auto* script = cameraList[static_cast<size_t>(index)]->GetComponent<CameraScript>())
        script->shakeAmount = std::max(script->shakeAmount, anAmount);
}

void CameraManager::Reset() {
    for (const Ref<Object>& camera : cameraList)
        if (camera) camera->engine().Destroy(camera.get());
    cameraList = {};
}

void CameraManager::ResetForTests() {
    cameraList.clear();
    activeCamera = nullptr;
}

}  // namespace wk::game
