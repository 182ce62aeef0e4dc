#pragma once
// One race view camera through the phases of the race. Every physics step
// (UpdateCamera, while a head-up display exists and the game is not paused)
// the shake decays and the target's speed is copied, then by level state:
//
//   INTRO      ride each intro dummy of the track for its slot of
//              TrackData::introCameraAnimationDuration, then COUNTDOWN and
//              the head-up display's start sequence
//   COUNTDOWN  split-screen layout, a fixed view behind the kart
//   RACE,      the smoothed chase view (nitro distance, look-back, ground
//   FINISHED   clearance, shake, banking), or the TV view from the track's
//              fixed cameras once ShowResultsCamera was called
//
// Every frame it reads the look-back input and the smoothed frame time;
// after every frame's updates it carries the "GameAudio" listener along.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {
class Camera;
}

namespace wk::game {

class KartController;

class CameraScript : public Behaviour {
public:
    // Starts the head-up display's start sequence (its three-light
    // countdown); connected by the display, skipped while unset.
    static std::function<void()> startSequence;

    Ref<Object> target;
    float height = 1;
    float lookatHeight = 0;
    float distance = 0.5f;
    float nitroDistance = 1.2f;
    float defaultFov = 45;
    float nitroFov = 55;  // read from the data and kept
    float interpolation = 15;
    Vec3 targetForward;
    int playerID = 0;
    float targetSpeed = 0;
    float shakeAmount = 0;
    Vec3 shakeVector;
    float panOffset = 0;
    float bankOffset = 0;
    bool pLookBackward = false;
    float pDeltaTime = 0;
    float pIntroAnimationTime = 0;
    int pIntroCameraIndex = 0;
    bool showResultsCamera = false;
    // Looking around the kart in the chase view with the right mouse button
    // held (the one player's camera, or the first split-screen player's):
    // degrees the view has turned about the kart and tilted up. The
    // options' mouse sensitivity scales it and their inversion turns the
    // vertical over; released, the view swings back behind the kart.
    float lookYaw = 0, lookPitch = 0;
    Ref<KartController> kartController;
    Ref<Object> audio;

    // On creation: the camera stays off until the intro or the countdown.
    void Awake() override;
    // Every frame (not while paused): look-back input and smoothed frame time.
    void Update() override;
    // After every frame's updates (not while paused): the listener follows.
    void LateUpdate() override;
    // Each physics step: UpdateCamera, unless paused or without a head-up display.
    void FixedUpdate() override;

    // Called with the camera's 1-based number when it is added.
    void Initialize(int anAmount);
    // Follows aTarget with the "CarCameraSettings" entry aSetting for player
    // aPlayer; throws DataError naming the key when the data lacks one.
    void SetupCamera(Object* aTarget, const std::string& aSetting, int aPlayer);
    // The TV view, starting at the track's first TV camera.
    void ShowResultsCamera();
    // One physics step of the camera (see above).
    void UpdateCamera();

    Camera* camera() const;

private:
    void UpdateIntro();
    void EndIntro();
    void UpdateCountdown();
    void SplitScreenLayout();
    void UpdateChase();
    void MouseLook();
    void UpdateTV();
    void Banking();
    Vec3 PanOffset();
    float GroundClearance(const Vec3& aPoint) const;
    KartController* Controller();
    Vec2 pLastMouse;
    bool pMouseLooking = false;
    Vec3 KartForward() const;
};

}  // namespace wk::game
