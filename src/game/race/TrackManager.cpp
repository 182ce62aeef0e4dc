/*
 * Builds the race out of a loaded track scene. SetupTrack drives the rest: it hands the path to
 * TrackData, draws up the roster, puts a kart on each start object it finds through SetupCar, then
 * sets up the loose scenery, the skybox cameras, items and pickups. The order matters, because in
 * split screen SetupCar adds the second camera, which SetupSkybox later reads as cameraList[1]. A
 * missing start object or kart template is logged and skipped, and the remaining grid places are
 * still filled.
 */
#include "game/race/TrackManager.h"

#include "game/karts/KartScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraScript.h"
#include "game/camera/SkyboxCameraScript.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Loader.h"
#include "game/data/Scripts.h"
#include "game/race/ApplyFriction.h"
#include "game/race/Characters.h"
#include "game/race/ItemManager.h"
#include "game/race/PickupsManager.h"
#include "game/race/TrackData.h"
#include "game/ui/PlayerSettings.h"
#include "engine/spline/SplineShape.h"

namespace wk::game {

namespace {

// Does nothing when there is no camera or it carries no CameraScript, so callers may pass nullptr.
void FollowWithCamera(Object* aCamera, Object* aKart, int aPlayer) {
    if (auto* camera = aCamera ? aCamera->GetComponent<CameraScript>() : nullptr) camera->SetupCamera(aKart, PlayerSettings::CameraSetting(), aPlayer);
}

// A view camera drawn over its skybox camera: depth 2, clearing only depth.
void DrawOverSkybox(Object* aCamera) {
    if (Camera* camera = aCamera ? aCamera->GetComponent<Camera>() : nullptr) {
        camera->depth = 2;
        // Clearing colour as well would wipe the sky that the skybox camera has already drawn
        // beneath.
        camera->clearFlags = ClearFlags::DepthOnly;
    }
}

// May return nullptr after logging; FollowView and SetupSkybox both check for that.
Object* LoadSkyboxCamera() {
    Object* sky = Loader::LoadSceneObject("Shared", "Cameras/SkyboxCamera");
    if (!sky) Log::Error("TrackManager - no camera template Cameras/SkyboxCamera in Shared");
    return sky;
}

// The skybox camera follows the view camera's turn and viewport.
void FollowView(const Ref<Object>& aSkyboxCamera, Object* aViewCamera) {
    if (auto* script = aSkyboxCamera ? aSkyboxCamera->GetComponent<SkyboxCameraScript>() : nullptr)
        script->Initialize(aViewCamera ? &aViewCamera->transform() : nullptr);
}

}  // namespace

void TrackManager::Start() { Scripts::trackManager = Ref<TrackManager>(this); }

// SetupTrack reads entries 0 to 7, so the list must end up with eight names. With nine names in
// kCharacters, a single player is taken out, one random name is dropped and the player is put back
// at the end: 9 - 1 - 1 + 1 = 8. In split screen it is 9 - 2 - 1 + 2 = 8.
std::vector<std::string> TrackManager::BuildRoster() {
    std::vector<std::string> list(kCharacters.begin(), kCharacters.end());
    auto removeName = [&](const std::string& aName) {
        auto it = std::find(list.begin(), list.end(), aName);
        // A name that is not in the list leaves it unchanged.
        if (it != list.end()) list.erase(it);
    };
    removeName(Data::kartPlayerOne);
    if (GameData::splitScreen) {
        removeName(Data::kartPlayerTwo);
        // Of nine names seven remain here, so the index has to stay within 0 to 6; without a
        // second player eight remain and the range is one wider.
        list.erase(list.begin() + Random::Range(0, 7));
        list.push_back(Data::kartPlayerOne);
        list.push_back(Data::kartPlayerTwo);
    } else {
        list.erase(list.begin() + Random::Range(0, 8));
        list.push_back(Data::kartPlayerOne);
    }
    return list;
}

void TrackManager::DropOnGround(Object& aKart) {
    Vec3 p = aKart.transform().Position();
    // The ray starts at the kart's own position and only looks downwards, so a kart is lowered but
    // not lifted. Only y changes; the place on the grid stays as it was.
    if (auto hit = Physics::Raycast(p, Vec3::Down(), 50, Layers::Mask(Layers::Ground))) {
        aKart.transform().SetPosition({p.x, hit->point.y, p.z});
    }
}

void TrackManager::SetupTrack(const std::string& aTrack) {
    Log::Message("TrackManager - Setup " + aTrack);
    Engine& e = Engine::Active();
    Object* path = e.Find(aTrack + "Path_Prefab");
    // Must be set before TrackData::Initialize, which samples this path into waypoints.
    TrackData::trackPath = path ? path->GetComponent<SplineShape>() : nullptr;
    TrackData::Initialize();
    std::vector<std::string> roster = BuildRoster();
    // Start objects are numbered from 1 and the roster from 0, so StartPos001 takes roster[0].
    // Player one therefore starts from place 8 alone, or from place 7 with player two on 8.
    for (int g = 1; g <= 8; ++g) {
        Object* start = e.Find("StartPos00" + std::to_string(g));
        if (!start) {
            Log::Error("TrackManager - no StartPos00" + std::to_string(g) + " in " + aTrack);
            continue;
        }
        Object* kart = SetupCar("Kart", roster[static_cast<size_t>(g - 1)]);
        if (!kart) continue;
        // Parenting to the start object and zeroing the local pose gives the kart that object's
        // position and rotation. It is then detached with its world pose kept, so that it can
        // drive freely, and only after that dropped to the ground.
        kart->SetParent(start, false);
        kart->transform().localPosition = Vec3::Zero();
        kart->transform().localRotation = Quat::Identity();
        kart->SetParent(nullptr, true);
        DropOnGround(*kart);
    }
    SetupDynamicObjects();
    SetupSkybox(aTrack);
    ItemManager::Initialize();
    PickupsManager::Initialize();
    // Comes after the grid loop because it does nothing while kartList is empty.
    ToggleKartShadowPlanes();
}

// The third argument of the script's Initialize is the player number: 0 for a lone player, 1 and 2
// in split screen. Computer drivers also get 0 and are told apart by "AI". The kart is left at the
// origin; placing it is the caller's job.
Object* TrackManager::SetupCar(const std::string& aCar, const std::string& aCharacter) {
    const std::string path = "Karts/" + aCar + "_Prefab";
    Object* kart = Loader::LoadSceneObject("Shared", path);
    if (!kart) {
        Log::Error("TrackManager - no kart template " + path + " in Shared; kart for " + aCharacter + " not built");
        return nullptr;
    }
    kart->transform().SetPosition(Vec3::Zero());
    kart->AddComponent<Rigidbody>()->SetMass(2000);
    auto* script = kart->AddComponent<KartScript>();
    kart->name = "Kart" + aCharacter;
    if (aCharacter == Data::kartPlayerOne) {
        Log::Message("Build Player One");
        script->Initialize(aCharacter, "Player", GameData::splitScreen ? 1 : 0);
        FollowWithCamera(CameraManager::GetActiveCamera(), kart, GameData::splitScreen ? 1 : 0);
    } else if (aCharacter == Data::kartPlayerTwo && GameData::splitScreen) {
        Log::Message("Build Player Two");
        script->Initialize(aCharacter, "Player", 2);
        CameraManager::AddCamera();
        // Looked up only after AddCamera, since the second player's view is entry 1 of the list.
        FollowWithCamera(CameraManager::cameraList.size() > 1 ? CameraManager::cameraList[1].get() : nullptr, kart, 2);
    } else {
        Log::Message("Build AI Player");
        script->Initialize(aCharacter, "AI", 0);
    }
    return kart;
}

void TrackManager::ToggleKartShadowPlanes() {
    if (TrackData::kartList.empty() || Data::scene == "Menu") return;
    for (const Ref<KartScript>& kart : TrackData::kartList) {
        if (!kart) continue;
        if (Data::highDetails)
            kart->DisableKartShadowPlane();
        else
            kart->EnableKartShadowPlane();
    }
}

void TrackManager::SetupDynamicObjects() {
    Object* scenery = Engine::Active().Find(Data::track + "_Prefab");
    if (!scenery) return;
    // Only direct children of the scenery root are looked at, and "Dynamic" may stand anywhere in
    // the name.
    for (Transform* child : scenery->transform().Children()) {
        Object& o = child->object();
        if (o.name.find("Dynamic") == std::string::npos) continue;
        o.AddComponent<BoxCollider>();
        auto* body = o.AddComponent<Rigidbody>();
        body->SetMass(10);
        body->SetAngularDrag(10);
        body->SetInterpolation(RigidbodyInterpolation::Interpolate);
        body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        // Settled on the verge it costs nothing until a kart reaches it.
        body->SetCanSleep(true);
        o.AddComponent<ApplyFriction>();
    }
}

void TrackManager::SetupSkybox(const std::string& aTrack) {
    Object* skybox = Engine::Active().Find(aTrack + "Skybox_Prefab");
    TrackData::skyboxCamera = LoadSkyboxCamera();
    if (skybox) SceneObjectExtensions::SetLayerRecursively(skybox, Layers::NameToLayer("Skybox"));
    Object* view = CameraManager::GetActiveCamera();
    FollowView(TrackData::skyboxCamera, view);
    DrawOverSkybox(view);
    if (!GameData::splitScreen) return;
    Log::Message("Setup Skybox Camera for Player Two");
    // Split screen repeats the same arrangement for the second view, with a skybox camera of its
    // own.
    Object* second = CameraManager::cameraList.size() > 1 ? CameraManager::cameraList[1].get() : nullptr;
    DrawOverSkybox(second);
    TrackData::extraSkyboxCamera = LoadSkyboxCamera();
    FollowView(TrackData::extraSkyboxCamera, second);
    if (Camera* camera = TrackData::extraSkyboxCamera ? TrackData::extraSkyboxCamera->GetComponent<Camera>() : nullptr)
        camera->SetEnabled(false);
}

}  // namespace wk::game
