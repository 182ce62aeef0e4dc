// The "kartfx" screenshot: one kart on a track's start grid driving a
// circle with drift held, so that its sparks, wheel smoke and skid marks
// show. Options: --track T, --driver D, --steer S (-1 ... 1), --throttle A,
// --drift-after seconds of straight driving first, --view chase|side|top,
// --turbo (a turbo after one second: nitro flames and the camera overlay),
// --tank (the tank exhaust), --stop (no throttle: the idle exhaust).
#include <string>

#include "content/GameContent.h"
#include "content/karts/KartEffects.h"
#include "content/tracks/ShotView.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackSpec.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/karts/KartController.h"
#include "game/karts/KartLinks.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"

namespace wk::content {

// Empty on purpose: the call from RegisterKartEffects refers to this object file, so a linker
// taking it from a static library keeps it, and with it the static registration at the end.
void LinkKartEffectsShot() {}

namespace {

// Drives straight for a while, then holds steer and drift; optional item.
class CircleDriver : public game::KartController {
public:
    float steer = 0.8f, throttle = 0.35f, driftAfter = 0.6f;
    enum class Extra { None, Turbo, Tank } extra = Extra::None;
    float clock = 0;
    bool extraDone = false;
    // The clock adds up frame times. With the defaults the kart runs straight for 0.6 seconds,
    // then steers and drifts, and the item comes after 1 second. A driftAfter above 1 therefore
    // brings the item while the kart still drives straight.
    void UpdateSpecific() override {
        clock += engine().time().deltaTime;
        bool turning = clock > driftAfter;
        inputVerAxis = throttle;
        inputHorAxis = turning ? steer : 0;
        inputDrift = turning ? 1 : 0;
        // The flag limits this to one frame; without it the item would be equipped again on each
        // later update.
        if (!extraDone && clock > 1) {
            extraDone = true;
            if (extra == Extra::Turbo) equipItemTurbo();
            if (extra == Extra::Tank) equipItemTank();
        }
    }
};

// Keeps the camera on the kart: behind it, beside it, or above.
class ShotFollow : public Behaviour {
public:
    Ref<Object> target;
    std::string view = "chase";
    void LateUpdate() override {
        if (!target) return;
        const Transform& t = target->transform();
        Vec3 p = t.Position(), f = t.Forward(), r = t.Right();
        // The side and chase offsets use the kart's own axes and turn with it, while the top view
        // uses world axes, so the kart is seen turning below a camera that only shifts. Its 6
        // units along z keep the view from pointing straight down, where the up direction would be
        // undefined.
        Vec3 eye = view == "side" ? p + r * 7 - f * 2 + Vec3{0, 2.2f, 0}
                   : view == "top" ? p + Vec3{0, 16, -6}
                                   : p - f * 6.5f + Vec3{0, 2.6f, 0};
        transform().SetPosition(eye);
        transform().LookAt(p + Vec3{0, 0.6f, 0} + (view == "chase" ? f * 2 : Vec3{}));
    }
};

// Options are read and checked before the game is set up, so a bad number or view returns false
// with a message and leaves the engine untouched. Later failures, a missing kart template or an
// exception from Initialize, return false with the scene already partly built.
bool SetupKartEffectsShot(Engine& e, const ShotArgs& args, std::string* error) {
    const std::string track = ShotArg(args, "--track", "WesternTrack1");
    const std::string driver = ShotArg(args, "--driver", "Rhino");
    const std::string view = ShotArg(args, "--view", "chase");
    TrackSpec spec;
    float steer = 0, throttle = 0, driftAfter = 0;
    try {
        spec = LoadTrackSpec(track);
        steer = std::stof(ShotArg(args, "--steer", "0.8"));
        throttle = std::stof(ShotArg(args, "--throttle", "0.35"));
        driftAfter = std::stof(ShotArg(args, "--drift-after", "0.6"));
    } catch (const std::exception& err) {
        if (error) *error = err.what();
        return false;
    }
    if (view != "chase" && view != "side" && view != "top") {
        if (error) *error = "--view is chase, side or top, not " + view;
        return false;
    }

    SetUpGame(e);
    game::Data::Init(ReadAsset("Globals.txt"), ReadAsset("SharedData.txt"));
    game::Data::track = track;
    game::Data::scene = "Level";
    // Has to come before Initialize below, since the cast of body->controller to CircleDriver
    // holds only if the controller was made by this factory.
    game::KartController::RegisterDriverClass("KartPlayer", [](Object& o) { return o.AddComponent<CircleDriver>(); });
    e.scenes().LoadImmediately(track, false);
    auto* level = e.CreateObject("ShotLevel")->AddComponent<game::LevelScript>();
    e.FlushPending();
    // Set after the flush, so that RACE replaces any state the level may have taken on while it
    // was flushed.
    level->levelState = game::LevelScript::gameState::RACE;
    e.CreateObject("KartAlignHelpers");
    e.CreateObject("KartSkidMarks");

    TrackLayout layout = TrackLayout::Build(spec);
    // Takes the last start position; the list must not be empty, and layout has to outlive this
    // reference.
    const Pose& start = layout.StartPositions().back();
    Object* root = game::Loader::LoadSceneObject("Shared", "Karts/Kart_Prefab");
    if (!root) {
        if (error) *error = "no kart template";
        return false;
    }
    root->name = "Kart" + driver;
    // The kart capsule's centre lies one radius above the root, so its lowest point is level with
    // the root. The lift of 0.3 starts it above the start position instead of touching it.
    root->transform().SetPosition(start.position + Vec3{0, 0.3f, 0});
    root->transform().SetRotation(start.rotation);
    root->AddComponent<Rigidbody>()->SetMass(2000);
    auto* body = root->AddComponent<game::KartScript>();
    try {
        body->Initialize(driver, "Player", 0);
    } catch (const std::exception& err) {
        if (error) *error = err.what();
        return false;
    }
    body->controller->ResetRaceData();
    auto& circle = static_cast<CircleDriver&>(*body->controller);
    circle.steer = steer;
    circle.throttle = ShotFlag(args, "--stop") ? 0 : throttle;
    // With --stop the turn is put off by a billion seconds, so the kart neither steers nor drifts,
    // whatever --steer and --drift-after say.
    circle.driftAfter = ShotFlag(args, "--stop") ? 1e9f : driftAfter;
    // Turbo wins if both flags are given. The choice does not depend on --stop, so a standing kart
    // gets its item too.
    circle.extra = ShotFlag(args, "--turbo") ? CircleDriver::Extra::Turbo
                   : ShotFlag(args, "--tank") ? CircleDriver::Extra::Tank
                                             : CircleDriver::Extra::None;

    Object* cam = e.CreateObject("ShotCamera");
    auto* follow = cam->AddComponent<ShotFollow>();
    follow->target = root;
    follow->view = view;
    AddShotView(e, cam, spec.fog).view->fieldOfView = 60;
    // The lambda is called after this function has returned, so it holds its own Ref to the camera
    // object and not a reference to the local pointer.
    game::KartLinks::activeCamera = [cam = Ref<Object>(cam)]() { return cam.get(); };
    return true;
}

// Constructed during static initialisation, which is what makes the name "kartfx" known without an
// explicit call.
ShotSceneRegistration kartEffectsShot("kartfx", SetupKartEffectsShot);

}  // namespace
}  // namespace wk::content
