/*
 * Drives one view camera through intro, countdown, chase and results. Update samples look-back,
 * mouse and smoothed frame time, and the physics step uses those stored values to place the
 * camera, so several steps may share one sample. The level state is shared by the cameras and
 * picks the branch of each step; EndIntro is the one place here that changes it. Shake, bank and
 * pan offsets carry over from step to step, so their factors apply per physics step, not per
 * second. SetupCamera has to supply a target before the countdown, chase or TV views can do
 * anything.
 */
#include "game/camera/CameraScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/data/Data.h"
#include "game/data/DicEntry.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/karts/KartController.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"

namespace wk::game {

std::function<void()> CameraScript::startSequence;

namespace {

constexpr float kShakeDecay = 0.95f;
constexpr float kIntroDetachFraction = 0.98f;
constexpr float kClearanceRayLift = 4;
constexpr float kClearanceRayLength = 20;
constexpr float kTvDummyRange = 30;
// Mouse look: degrees per window unit at sensitivity 1, the vertical range
// and how fast a released view swings back (per second).
constexpr float kMouseLookDegreesPerUnit = 0.06f;
constexpr float kMinLookPitch = -20, kMaxLookPitch = 30;
constexpr float kLookReturnRate = 6;

// The whole path is put together before the lookup, so a failure at any level of the data reports
// the setting and key that were asked for.
float CameraSetting(const std::string& aSetting, const char* aKey) {
    return WithKey("SharedData.txt", std::string("CarCameraSettings/") + aSetting + "/" + aKey, [&]() -> float {
        if (!Data::Shared) throw DataError("the Shared text is not loaded");
        const DicEntryPtr& settings = (*Data::Shared)["CarCameraSettings"];
        const DicEntryPtr& entry = (*settings->d())[aSetting];
        return (*entry->d())[aKey]->f();
    });
}

KartController* ControllerOf(const Ref<Object>& aKart) {
    return aKart ? aKart->GetComponent<KartController>() : nullptr;
}

void EnableCamera(const Ref<Object>& anObject) {
    if (Camera* c = anObject ? anObject->GetComponent<Camera>() : nullptr) c->SetEnabled(true);
}

}  // namespace

Camera* CameraScript::camera() const { return GetComponent<Camera>(); }

void CameraScript::Awake() {
    if (Camera* c = camera()) c->SetEnabled(false);
}

void CameraScript::Update() {
    if (Data::pause) return;
    KartController* controller = ControllerOf(target);
    pLookBackward = controller && controller->inputLookBack > 0;
    pDeltaTime = Time::smoothDeltaTime();
    MouseLook();
}

void CameraScript::MouseLook() {
    const Input* input = engine().Get<Input>();
    // playerID is 0 until SetupCamera runs, so "at most 1" covers both that default and player
    // one; player two's view ignores the mouse.
    const bool held = input && playerID <= 1 && !showResultsCamera && input->GetMouseButton(1);
    if (held) {
        const Vec2 at = input->MousePosition();
        // The first held frame just records the pointer. Without this the view would jump by the
        // distance the pointer travelled since the last time the button was held.
        if (pMouseLooking) {
            const Vec2 moved = at - pLastMouse;
            // At sensitivity 1 a move of 100 units turns the view by 6 degrees.
            const float k = GameData::sensitivity * kMouseLookDegreesPerUnit;
            lookYaw = std::clamp(lookYaw + moved.x * k, -180.0f, 180.0f);
            // Up looks up unless inverted.
            lookPitch = std::clamp(lookPitch + (GameData::invertMouse ? -moved.y : moved.y) * k, kMinLookPitch,
                                   kMaxLookPitch);
        }
        pLastMouse = at;
    } else {
        // Exponential decay makes the return independent of the frame rate: after 0.1 s about 55%
        // of the angle is left, whether that was one frame or ten.
        const float keep = std::exp(-kLookReturnRate * Time::deltaTime());
        lookYaw *= keep;
        lookPitch *= keep;
    }
    pMouseLooking = held;
}

void CameraScript::LateUpdate() {
    if (Data::pause) return;
    if (audio) audio->transform().SetPosition(transform().Position());
}

void CameraScript::FixedUpdate() {
    if (Data::pause || !Scripts::interfacePanel) return;
    UpdateCamera();
}

void CameraScript::Initialize(int anAmount) {
    object().name = "Camera" + std::to_string(anAmount);
    // Without split screen a further camera stays inactive, so GetActiveCamera passes over it and
    // its entry in the list remains.
    if (anAmount > 1 && !GameData::splitScreen) object().SetActive(false);
    if (Camera* c = camera())
        c->cullingMask &= ~static_cast<uint32_t>(Layers::GetMask({"Interface", "Skybox"}));
    pIntroAnimationTime = 0;
    pIntroCameraIndex = 0;
    // The head-mounted display rig is not part of these scenes; nothing to hand over.
    audio = engine().Find("GameAudio");
}

void CameraScript::SetupCamera(Object* aTarget, const std::string& aSetting, int aPlayer) {
    target = aTarget;
    height = CameraSetting(aSetting, "Height");
    lookatHeight = CameraSetting(aSetting, "LookatHeight");
    distance = CameraSetting(aSetting, "Distance");
    nitroDistance = CameraSetting(aSetting, "NitroDistance");
    defaultFov = CameraSetting(aSetting, "FOV");
    nitroFov = CameraSetting(aSetting, "NitroFOV");
    showResultsCamera = false;
    playerID = aPlayer;
    // Narrows both angles by 20 degrees for split screen, e.g. 60 from the data becomes 40. The
    // values are read afresh above, so repeated calls do not add up, but GameData::splitScreen
    // must be set before this call.
    if (GameData::splitScreen) {
        defaultFov -= 20;
        nitroFov -= 20;
    }
}

void CameraScript::ShowResultsCamera() {
    showResultsCamera = true;
    if (!TrackData::tvCameraList.empty() && TrackData::tvCameraList.front())
        transform().SetPosition(TrackData::tvCameraList.front()->transform().Position());
}

void CameraScript::UpdateCamera() {
    // Five percent is lost per step, so a shake of 1 is down to about 0.49 after 14 steps unless
    // ShakeCamera raises it again.
    shakeAmount *= kShakeDecay;
    shakeVector = Vec3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)} * shakeAmount;
    // A target without a KartScript leaves the last speed in place, and banking and panning go on
    // using it.
    if (target)
        if (auto* body = target->GetComponent<KartScript>()) targetSpeed = body->currentSpeed;

    LevelScript* level = Scripts::levelScript.get();
    if (!level) return;
    switch (level->levelState) {
        case LevelScript::gameState::INTRO:
            UpdateIntro();
            break;
        case LevelScript::gameState::COUNTDOWN:
            if (target) UpdateCountdown();
            break;
        case LevelScript::gameState::RACE:
        case LevelScript::gameState::FINISHED:
            if (!target) break;
            // Drops any parent left from an intro dummy, which would otherwise keep carrying the
            // camera along.
            object().SetParent(nullptr);
            if (showResultsCamera)
                UpdateTV();
            else
                UpdateChase();
            break;
    }
}

void CameraScript::UpdateIntro() {
    const auto& dummies = TrackData::introCameraList;
    Camera* view = camera();
    if (dummies.empty()) {
        // Without dummies every camera is switched on here (player two's
        // halves appear at the countdown), with the skybox behind camera 1.
        if (view) view->SetEnabled(true);
        EnableCamera(TrackData::skyboxCamera);
        EndIntro();
        return;
    }
    if (view) view->SetEnabled(true);
    EnableCamera(TrackData::skyboxCamera);
    // The intro is seen through camera 1 only, at full size.
    if (playerID == 2 && view) view->SetEnabled(false);

    const int count = static_cast<int>(dummies.size());
    // Guards the index, which is reset by Initialize alone and would otherwise run past the list
    // if the intro state were entered again.
    if (pIntroCameraIndex >= count) {
        object().SetParent(nullptr);
        EndIntro();
        return;
    }
    // An empty entry leaves the camera where it is, but its slot of time still runs.
    if (Object* dummy = dummies[static_cast<size_t>(pIntroCameraIndex)].get()) {
        object().SetParent(dummy, false);
        transform().localPosition = Vec3::Zero();
        // Half a turn about the vertical makes the camera face against the dummy's forward axis.
        transform().localRotation = Quat::Euler(0, 180, 0);
    }
    const float slot = TrackData::introCameraAnimationDuration;
    pIntroAnimationTime += Time::fixedDeltaTime();
    // With a slot of 5 s the camera ends each step without a parent once past 4.9 s; the following
    // step attaches it again until the slot runs out.
    if (pIntroAnimationTime > kIntroDetachFraction * slot) object().SetParent(nullptr);
    if (pIntroAnimationTime > slot) {
        pIntroAnimationTime = 0;
        ++pIntroCameraIndex;
        if (pIntroCameraIndex >= count) {
            object().SetParent(nullptr);
            EndIntro();
        }
    }
}

void CameraScript::EndIntro() {
    // The first camera to get here moves the shared state on. The others then read COUNTDOWN and
    // take that branch, so they do not start the sequence a second time. The state is set before
    // the call, so the sequence already sees the countdown.
    if (LevelScript* level = Scripts::levelScript.get()) level->levelState = LevelScript::gameState::COUNTDOWN;
    if (startSequence) startSequence();
}

void CameraScript::UpdateCountdown() {
    SplitScreenLayout();
    object().SetParent(nullptr);
    targetForward = pLookBackward ? -KartForward() : KartForward();
    const Vec3 kart = target->transform().Position();
    // Set directly, without smoothing, so the chase view later starts from a settled place behind
    // the kart.
    transform().SetPosition(kart - targetForward * distance + Vec3::Up() * height);
    transform().LookAt(kart + Vec3::Up() * lookatHeight);
    if (Camera* view = camera()) view->fieldOfView = defaultFov;
}

void CameraScript::SplitScreenLayout() {
    Camera* view = camera();
    // Player two's camera was held off during the intro; this runs on every countdown step but
    // switches it on just when it is found off.
    if (playerID == 2 && view && !view->enabled()) view->SetEnabled(true);
    if (Camera* sky = TrackData::extraSkyboxCamera ? TrackData::extraSkyboxCamera->GetComponent<Camera>() : nullptr;
        sky && !sky->enabled())
        sky->SetEnabled(true);
    if (!GameData::splitScreen || !view) return;
    const bool playerTwo = playerID == 2;
    if (GameData::verticalSplit)
        view->rect = playerTwo ? Rect{0, 0, 0.5f, 1} : Rect{0.5f, 0, 1, 1};
    else
        view->rect = playerTwo ? Rect{0, 0, 1, 0.5f} : Rect{0, 0.5f, 1, 1};
}

void CameraScript::UpdateChase() {
    // playerID is the index as it stands, so player 1 reads entry 1. The clamp needs at least one
    // entry in playerData.
    const size_t player = static_cast<size_t>(std::clamp(playerID, 0, static_cast<int>(GameData::playerData.size()) - 1));
    const float d = GameData::playerData[player].playerControllerNitroEnabled ? nitroDistance : distance;
    // The factor of 3 also scales the offset below: looking back with a distance of 2 puts the
    // camera 6 units in front of the kart, facing it.
    targetForward = pLookBackward ? KartForward() * -3.0f : KartForward();
    const Vec3 kart = target->transform().Position();
    const Vec3 behind = Quat::AngleAxis(lookYaw, Vec3::Up()) * (-targetForward * d);
    Vec3 desired = kart + behind + Vec3::Up() * height;
    desired.y += GroundClearance(desired);
    // Share of the remaining way covered in this step: 15 * 0.02 s gives 0.3. The cap of 0.5 keeps
    // a long frame from snapping the view to its goal.
    const float f = std::min(0.5f, interpolation * pDeltaTime);
    const Vec3 position = transform().Position();
    transform().SetPosition(position - (position - desired) * f);
    // The mouse tilts the view up or down over the kart.
    const float tilt = std::tan(lookPitch * kDeg2Rad) * Distance(transform().Position(), kart);
    // Shake moves the point looked at, not the camera, so it cannot push the view into the ground.
    // Banking must come after, because LookAt overwrites the rotation that it adjusts.
    transform().LookAt(kart + Vec3::Up() * (lookatHeight + tilt) + shakeVector);
    Banking();
}

float CameraScript::GroundClearance(const Vec3& aPoint) const {
    // Starting 4 above the point finds ground that the point has sunk below; the ray reaches 16
    // below it.
    auto hit = Physics::Raycast(aPoint + Vec3::Up() * kClearanceRayLift, Vec3::Down(), kClearanceRayLength,
                                Layers::Mask(Layers::Ground));
    if (!hit) return 0;
    const float above = aPoint.y - hit->point.y;
    // A point 1 under the ground with height 2 has above = -1 and is lifted by 3.
    return height > above ? height - above : 0;
}

void CameraScript::Banking() {
    kartController = ControllerOf(target);
    const float steer = kartController ? kartController->inputHorAxis : 0;
    // Full steer at speed 20 aims for -15, and a tenth of the gap is closed per step, so the first
    // step from 0 gives -1.5.
    bankOffset = math::Lerp(bankOffset, (-1.5f * steer + 0) * std::abs(0.5f * targetSpeed), 0.1f);
    const Vec3 e = transform().LocalEulerAngles();
    const Vec3 banked = e + Vec3{0, -2.1f * bankOffset, 0.5f * bankOffset};
    // Adds 7.5% of the turn and roll. This does not build up, since LookAt sets the angles anew
    // before each call.
    transform().SetLocalEulerAngles(e + (banked - e) * 0.075f);
}

void CameraScript::UpdateTV() {
    const Vec3 kart = target->transform().Position();
    const auto& dummies = TrackData::tvCameraDummyList;
    const auto& cameras = TrackData::tvCameraList;
    // Where ranges overlap, the last match in the list wins; with no dummy in range the camera
    // stays where it is.
    for (size_t i = 0; i < dummies.size() && i < cameras.size(); ++i)
        if (dummies[i] && cameras[i] && Distance(kart, dummies[i]->transform().Position()) < kTvDummyRange)
            transform().SetPosition(cameras[i]->transform().Position());
    transform().LookAt(kart + PanOffset());
    // Zooms in with distance: from 45 degrees up close to 24.5 at 50 units and 4 at 100.
    if (Camera* view = camera())
        view->fieldOfView = math::Lerp(defaultFov, 4.0f, Distance(transform().Position(), kart) / 100);
}

Vec3 CameraScript::PanOffset() {
    KartController* c = kartController ? kartController.get() : ControllerOf(target);
    const float steer = c ? c->inputHorAxis : 0;
    const bool drifting = c && c->inputDrift > 0;
    // Drifting flips the side and widens the pan: at speed 40 with full steer the goal is 1.4
    // instead of -1. The small blend factor turns that flip into a slow glide.
    const float goal = drifting ? steer * (targetSpeed / 40) * 1.4f : steer * (targetSpeed / -40) + 0;
    panOffset = math::Lerp(panOffset, goal, 0.025f);
    return target->transform().Right() * panOffset;
}

Vec3 CameraScript::KartForward() const { return target->transform().Forward(); }

}  // namespace wk::game
