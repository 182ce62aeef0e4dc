#pragma once
// Loads a driver and seats it the way the kart body does, so that world x
// is the driver's right, y up and z ahead.
#include <string>

#include "engine/core/Engine.h"
#include "game/data/Loader.h"

namespace wk::test {

inline Object* LoadDriver(const std::string& aName) {
    return game::Loader::LoadSceneObject("Shared", "Characters/" + aName + "_Prefab");
}

inline Object* SeatInKart(Engine& e, Object* aDriver) {
    Object* root = e.CreateObject("KartRoot");
    Object* model = e.CreateObject("Kart", root);
    model->transform().SetLocalEulerAngles({-90, 180, 0});
    aDriver->SetParent(root, false);
    aDriver->transform().localPosition = Vec3::Zero();
    aDriver->SetParent(model, true);
    aDriver->transform().SetLocalEulerAngles({90, 0, 0});
    return root;
}

}  // namespace wk::test
