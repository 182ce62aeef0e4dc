/*
 * Brings a race from an empty scene to a running one and drives it frame by frame. Awake starts a
 * coroutine that waits for the track to be streamed and then adds its scene, but that does not end
 * the loading: Update looks for the track's root objects each frame, and IsLevelLoadingComplete
 * builds the race once they are all there. After that Update passes on cheats, input and the race
 * order. Pausing works through the time scale together with Data::pause, so both must change
 * together.
 */
#include "game/race/LevelScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "game/camera/CameraManager.h"
#include "game/data/Data.h"
#include "game/data/Scripts.h"
#include "game/data/StartUpAudio.h"
#include "game/input/TouchControls.h"
#include "game/input/TouchSwitch.h"
#include "game/race/TrackManager.h"
#include "game/race/TrackRoots.h"
#include "game/input/InputManager.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/Options.h"

namespace wk::game {

void HostConsoleLog(const std::string& aText) {
#if defined(__EMSCRIPTEN__)
    Platform::EvalInHostPage("console.log(" + std::string("\"") + aText + "\")");
#else
    (void)aText;
#endif
}

void LevelScript::Awake() {
    if (Data::scene != "Level") {
        // OnDestroy and Update test this flag, so an object that never became the level script
        // does not reset the time scale or the volume.
        pRemoved = true;
        engine().Destroy(this);
        return;
    }
    Scripts::levelScript = this;
    levelLoaded = false;
    // A race left while paused may have stopped the time, and this one must not begin frozen.
    Time::SetTimeScale(1);
    StartCoroutine(LoadLevel());
}

void LevelScript::OnDestroy() {
    if (pRemoved) return;
    Time::SetTimeScale(1);
    if (Data::music) AudioListener::volume = 1;
    // A newer level script may already have registered itself, and its entry must stay.
    if (Scripts::levelScript.get() == this) Scripts::levelScript.reset();
}

void LevelScript::Update() {
    if (pRemoved) return;
    if (!levelLoaded) {
        // Adds up the seconds spent loading; IsLevelLoadingComplete sets it back to 0.
        preWaitTime += Time::deltaTime();
        IsLevelLoadingComplete(Data::track);
        return;
    }
    if (Data::cheats) CheatKeys();
    // Input is passed on only between StartRace and the end of a one-player race.
    if (Scripts::inputManager && acceptUserInput) Scripts::inputManager->UpdateInput();
    // The order goes on after a one-player finish, for the karts still racing.
    if (levelState == gameState::RACE || levelState == gameState::FINISHED) UpdateKartPositionOrder();
}

// Only the loss of focus acts. When the window comes back the race stays paused until UnPauseGame
// is called.
void LevelScript::OnApplicationPause(bool aPaused) {
    if (pRemoved || !aPaused) return;
    // A race loses no time while the window is away.
    if (levelLoaded && Data::pausingAllowed && !Data::pause) PauseGame();
}

void LevelScript::PauseGame() {
    Log::Message("Game paused");
    // Must not run twice in a row: the second call would store 0, and UnPauseGame would then leave
    // the race frozen. OnApplicationPause tests Data::pause for this.
    pTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    if (Data::sfx && !Data::muteAllSound) MuteSoundEffects(true);
    if (InterfaceScript* ui = interfaceScript.get()) ui->pauseGame();
    Data::pause = true;
}

void LevelScript::UnPauseGame() {
    Time::SetTimeScale(pTimeScale);
    if (InterfaceScript* ui = interfaceScript.get()) ui->unPauseGame();
    // The same condition as in PauseGame, so sound that the player has switched off is not touched
    // by a pause.
    if (Data::sfx && !Data::muteAllSound) MuteSoundEffects(false);
    Data::pause = false;
}

Routine LevelScript::LoadLevel() {
    HostConsoleLog(" StartCoroutine  LoadLevel");
    co_await WaitForLevelStreamed();
    HostConsoleLog(" Passed Yield, Level is streamed ");
    // The scene may only be added once it is reported as loadable. Its objects are not expected
    // here; Update goes on looking for them.
    engine().scenes().AddScene(Data::track);
    Log::Message("Loading complete");
}

Routine LevelScript::WaitForLevelStreamed() {
    HostConsoleLog(" WaitForLevelStreamed ");
    while (!engine().scenes().CanStreamedLevelBeLoaded(Data::track)) {
        HostConsoleLog(" Streaming level " +
                       std::to_string(engine().scenes().GetStreamProgressForLevel(Data::track) * 100.0f));
        // Gives the frame back between two tests, or the loop would block the game. A track that
        // is loadable at once costs no frame.
        co_await Wait::NextFrame();
    }
}

// Each early return leaves levelLoaded false, so Update simply asks again in the next frame.
void LevelScript::IsLevelLoadingComplete(const std::string& level) {
    for (const std::string& root : TrackRootNames(Data::track))
        if (!engine().Find(root)) return;
    if (level != Data::track) {
        Log::Message("Not Correct level: " + level);
        return;
    }
    Log::Message("Level is correct!: " + level);
    preWaitTime = 0;
    levelLoaded = true;
    // Empty until this point, which is why its users test it first.
    interfaceScript = Scripts::interfaceScript;
    CameraManager::AddCamera();
    TouchControls::StoreScreenJoystick(engine());
    if (!GetComponent<TouchSwitch>()) object().AddComponent<TouchSwitch>();
    TrackManager::SetupTrack(Data::track);
    Options::SetVisuals();
}

void LevelScript::LoadApplicationLevel(const std::string& aScene) {
    StopAllSoundEffects();
    // Taken off its parent before the scene changes, so the audio object no longer shares its
    // parent's fate.
    if (Object* audio = engine().Find("GameAudio")) audio->SetParent(nullptr);
    engine().scenes().LoadScene(aScene);
}

}  // namespace wk::game
