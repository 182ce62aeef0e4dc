// The "characters" screenshot: the nine drivers seated in their karts in a
// row on a lawn, lit by the sun, optionally all playing one clip
// (--clip Victory), the first one in its shield (--shield), or one driver
// close up (--driver Croc), seen from the front or from behind (--behind).
#include <cmath>
#include <string>

#include "content/GameContent.h"
#include "content/characters/Characters.h"
#include "content/characters/DriverClips.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/data/Loader.h"

namespace wk::content {

void LinkCharacterShot() {}

namespace {

void Lawn(Engine& e) {
    MeshBuilder b;
    b.Grid({0, 0, 0}, 60, 40, 30, 20, nullptr, [](float x, float z, float) {
        bool check = (static_cast<int>(std::floor(x / 2)) + static_cast<int>(std::floor(z / 2))) % 2 == 0;
        return check ? Color::Bytes(110, 190, 80) : Color::Bytes(95, 172, 70);
    });
    Object* lawn = e.CreateObject("Lawn");
    lawn->AddComponent<MeshRenderer>(b.Build("Lawn"), std::make_shared<Material>("Lit"));
}

// A kart with the driver's paint and the driver seated the way the race seats it.
Object* SeatedDriver(Engine& e, const std::string& aDriver) {
    Object* root = game::Loader::LoadSceneObject("Shared", "Karts/Kart_Prefab");
    Object* model = root ? root->FindChild("Kart") : nullptr;
    if (!model) return nullptr;
    root->name = "Kart" + aDriver;
    if (auto* renderer = model->GetComponent<MeshRenderer>())
        if (auto paint = game::Loader::Load<Material>(game::Loader::LoadMaterial("Shared", "Karts/Kart" + aDriver + "_Material")))
            renderer->SetSharedMaterial(paint);
    Object* driver = game::Loader::LoadSceneObject("Shared", "Characters/" + aDriver + "_Prefab");
    if (!driver) return nullptr;
    driver->SetParent(root, false);
    driver->transform().localPosition = Vec3::Zero();
    driver->SetParent(model, true);
    driver->transform().SetLocalEulerAngles({90, 0, 0});
    return root;
}

bool SetupCharactersShot(Engine& e, const ShotArgs& args, std::string* error) {
    SetUpGame(e);
    std::string clip = ShotArg(args, "--clip", "Idle");
    RenderSettings::Get(e).ambientLight = Color::Bytes(125, 135, 160);
    Lawn(e);

    Object* sun = e.CreateObject("Sun");
    sun->transform().SetRotation(Quat::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    // Five at the back, four in front between them; or one close up (--driver D).
    std::string only = ShotArg(args, "--driver", "");
    const float spacing = 2.6f;
    for (size_t i = 0; i < kDriverNames.size(); ++i) {
        const std::string& name = kDriverNames[i];
        if (!only.empty() && name != only) continue;
        Object* kart = SeatedDriver(e, name);
        if (!kart) {
            if (error) *error = "no kart or no driver " + name;
            return false;
        }
        bool back = i % 2 == 0;
        float x = (static_cast<float>(i) - 4) * spacing * 0.5f;
        kart->transform().SetPosition(only.empty() ? Vec3{x, 0, back ? 3.0f : 0.0f} : Vec3{0, 0, 3.0f});
        kart->transform().SetRotation(Quat::Euler(0, 180 - 35, 0));
        if (!PlayDriverClip(*kart, name + clip + "_Animation")) {
            if (error) *error = "no clip " + name + clip + "_Animation";
            return false;
        }
        if (i == 0 && ShotFlag(args, "--shield")) {
            if (Object* shield = game::Loader::LoadSceneObject("Shared", "Items/ItemShield_Prefab"))
                shield->SetParent(kart->FindChild("Kart"), false);
        }
    }

    Object* cam = e.CreateObject("ShotCamera");
    if (ShotFlag(args, "--behind")) {
        // Where the chase camera sees them from.
        cam->transform().SetPosition({-4.0f, 3.2f, 9.5f});
        cam->transform().LookAt({0, 0.9f, 1.4f});
    } else if (only.empty()) {
        cam->transform().SetPosition({0, 4.4f, -7.0f});
        cam->transform().LookAt({0, 0.9f, 1.4f});
    } else {
        cam->transform().SetPosition({0, 2.2f, 0.2f});
        cam->transform().LookAt({0, 1.3f, 3.0f});
    }
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->clearFlags = ClearFlags::SolidColor;
    camera->backgroundColor = Color::Bytes(150, 205, 245);
    return true;
}

ShotSceneRegistration charactersShot("characters", SetupCharactersShot);

}  // namespace
}  // namespace wk::content
