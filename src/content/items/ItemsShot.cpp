// The "items" screenshot: every item, crate and star in a row beside the
// start straight of a track (--track T), seen from the side of the road:
// crate, star, rocket with its trail, homing missile, a kart with the
// hammer, tornado, balloon, paint puddle, a worn block, a vent, and the
// rocket and block explosions fired just before the picture is taken.
#include <algorithm>
#include <exception>
#include <string>

#include "content/GameContent.h"
#include "content/tracks/ShotView.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackSpec.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/karts/KartScript.h"
#include "game/karts/items/ItemBlock.h"
#include "game/karts/items/ItemVent.h"
#include "game/race/ItemManager.h"
#include "game/race/PickupsManager.h"
#include "game/race/TrackData.h"
#include "game/race/TrackManager.h"

namespace wk::content {

// Empty on purpose: the call from RegisterItemTemplates makes the linker keep this object file
// when it comes from a static library. Without it the itemsShot registration at the end could be
// dropped and the scene would not be found.
void LinkItemsShot() {}

namespace {

// Loads a template from the "Shared" group and places it in world space. Returns null when nothing
// was loaded, so callers that go on to use the object must check.
Object* Load(const std::string& aPath, const Vec3& aPosition, const Quat& aRotation) {
    Object* o = game::Loader::LoadSceneObject("Shared", aPath);
    if (!o) return nullptr;
    o->transform().SetPosition(aPosition);
    o->transform().SetRotation(aRotation);
    return o;
}

// Fires the bursts at their places a moment before the picture is taken.
class ItemsShotDirector : public Behaviour {
public:
    float fireAt = 0;
    Vec3 rocketBlast, blockBlast;
    bool fired = false;
    void Update() override {
        // Waits for fireAt, then runs once. The flag is needed because the time test stays true on
        // all later frames and would fire the blasts again.
        if (fired || Time::time() < fireAt) return;
        fired = true;
        Load("Effects/RocketExplosion_PS", rocketBlast, Quat::Identity());
        Load("Effects/BlockExplosion_PS", blockBlast, Quat::Identity());
        Load("Items/ItemBlockDebris_Prefab", blockBlast, Quat::Identity());
    }
};

bool SetupItemsShot(Engine& e, const ShotArgs& args, std::string* error) {
    const std::string track = ShotArg(args, "--track", "WesternTrack1");
    // An unknown name is refused before anything is loaded. Like the failure to read the spec
    // below, it returns false and fills error if the caller gave one.
    if (std::find(TrackNames().begin(), TrackNames().end(), track) == TrackNames().end()) {
        if (error) *error = "no track " + track;
        return false;
    }
    // Stays 1 when --seconds is not a number or is out of range, since the exception is swallowed.
    float seconds = 1;
    try {
        seconds = std::stof(ShotArg(args, "--seconds", "1"));
    } catch (const std::exception&) {
    }
    TrackSpec spec;
    try {
        spec = LoadTrackSpec(track);
    } catch (const TrackError& err) {
        if (error) *error = err.what();
        return false;
    }
    SetUpGame(e);
    // The order matters: game data and the track name are set before the scene is loaded and the
    // track set up. The slots come last because they cast rays at the track's ground.
    game::Data::Init(ReadAsset("Globals.txt"), ReadAsset("SharedData.txt"));
    game::Data::track = track;
    e.scenes().LoadImmediately(track, false);
    game::TrackManager::SetupTrack(track);
    TrackLayout layout = TrackLayout::Build(spec);

    // Slots along the road's left half, 2.9 apart, starting past the grid.
    const float first = 10, step = 2.9f;
    // Gives the ground point and road sample of place k in the row; slot 3 lies 10 + 3 * 2.9 =
    // 18.7 along the track. The ray starts 10 above the road's computed position and reaches 20
    // below it. If it misses, the computed point is used.
    auto slot = [&](int k) {
        PathSample s = layout.AtDistance(first + step * static_cast<float>(k));
        Vec3 p = s.Side(-s.HalfRoad() * 0.4f);
        if (auto hit = Physics::Raycast(p + Vec3{0, 10, 0}, Vec3::Down(), 30, Layers::Mask(Layers::Ground))) p = hit->point;
        return std::pair{p, s};
    };
    auto facing = [](const PathSample& s) { return Quat::LookRotation(s.forward, Vec3::Up()); };
    int k = 0;
    {
        auto [p, s] = slot(k++);
        game::PickupsManager::createPickupItem(p + Vec3{0, 2, 0}, "PickupItemShot");
    }
    {
        auto [p, s] = slot(k++);
        game::PickupsManager::createPickupStar(p + Vec3{0, 2, 0}, "PickupStarShot");
    }
    {
        auto [p, s] = slot(k++);
        Load("Items/ItemRocket_Prefab", p + Vec3{0, 0.3f, 0}, facing(s));
        // Placed 1.2 behind the rocket. Its emitters are switched on here, so smoke shows although
        // this rocket does not fly.
        if (Object* trail = Load("Effects/RocketTrail_PS", p - s.forward * 1.2f, Quat::Identity()))
            for (ParticleSystem* ps : trail->GetComponentsInChildren<ParticleSystem>(true)) ps->emitting = true;
    }
    {
        auto [p, s] = slot(k++);
        Load("Items/ItemHoming_Prefab", p, facing(s));
    }
    {
        auto [p, s] = slot(k++);
        // Borrows the first kart of the track instead of creating one. With no karts the place
        // stays empty.
        if (!game::TrackData::kartList.empty()) {
            game::KartScript* kart = game::TrackData::kartList.front().get();
            kart->transform().SetPosition(p);
            kart->transform().SetRotation(facing(s));
            game::ItemManager::spawnItemHammer(kart->kart.get(), 1000, "Shot");
        }
        // Skips one more slot to give the kart and its hammer room. It is outside the if, so the
        // rest of the row does not shift when there is no kart.
        k++;
    }
    {
        auto [p, s] = slot(k++);
        game::ItemManager::spawnItemTornado(p, "Shot");
    }
    {
        auto [p, s] = slot(k++);
        Load("Items/ItemBalloon_Prefab", p + Vec3{0, 1.2f, 0}, facing(s));
    }
    {
        auto [p, s] = slot(k++);
        // Looking up with the road as its up direction lays the puddle flat, its own z axis
        // pointing to the sky. The 0.003 lift keeps it from flickering against the road.
        Load("Items/ItemBalloonPuddle_Prefab", p + Vec3{0, 0.003f, 0}, Quat::LookRotation(Vec3::Up(), s.forward));
    }
    {
        auto [p, s] = slot(k++);
        if (game::ItemBlock* block = game::ItemManager::spawnItemBlock(p, "Shot")) {
            block->pHealth = 50;
            block->transform().SetRotation(facing(s));
        }
    }
    {
        auto [p, s] = slot(k++);
        if (Object* vent = Load("Effects/Vent_Prefab", p, Quat::Identity()))
            vent->AddComponent<game::ItemVent>()->Initialize(p);
    }
    auto* director = e.CreateObject("ItemsShotDirector")->AddComponent<ItemsShotDirector>();
    // Leaves the blasts 0.35 s to open up: for a picture at 1 s they fire at 0.65 s. Very short
    // times are held at 0, so they fire on the first update.
    director->fireAt = std::max(0.0f, seconds - 0.35f);
    // Worked out now and stored, so the director needs neither the layout nor the slot function,
    // which are gone by the time it fires.
    director->rocketBlast = slot(k++).first;
    director->blockBlast = slot(k++).first;

    // From the left of the road, level with the middle of the row.
    auto [mid, midSample] = slot(k / 2 - 1);
    // By now k is 13, so the camera faces slot 13 / 2 - 1 = 5, which is 24.5 along the track. It
    // stands 18 to the left of it and 4.5 up, looking at a point 1.2 above the ground.
    const Vec3 eye = mid - midSample.right * 18 + Vec3{0, 4.5f, 0};
    Object* cam = e.CreateObject("ShotCamera");
    cam->transform().SetPosition(eye);
    cam->transform().LookAt(mid + Vec3{0, 1.2f, 0});
    AddShotView(e, cam, spec.fog).view->fieldOfView = 62;
    return true;
}

// Constructed during static initialisation, which puts the scene under the name "items" before
// main runs.
ShotSceneRegistration itemsShot("items", SetupItemsShot);

}  // namespace

}  // namespace wk::content
