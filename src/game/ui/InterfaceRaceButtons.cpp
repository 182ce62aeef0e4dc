// The race's half of the interface controller: its buttons (pause, quit
// and its confirmation, retry, continue, skip, fire, sound), the pause
// menu's panel switch, leaving the race and the loading bar.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/audio/GlobalAudio.h"
#include "game/camera/CameraManager.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Scripts.h"
#include "game/data/StartUpAudio.h"
#include "game/data/UserData.h"
#include "game/input/InputManager.h"
#include "game/input/TouchControls.h"
#include "game/karts/KartData.h"
#include "game/race/LevelScript.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/PanelHelpers.h"

namespace wk::game {
namespace {

using panel::Show;

// Null while no audio manager is registered; the helpers below test for that, so the buttons still
// do their work without sound.
GlobalAudio* Audio() { return Scripts::audioManager.get(); }

void PlaySFX(const std::string& aName) {
    if (GlobalAudio* audio = Audio()) audio->PlaySFX(aName);
}

void StopMusicAndEffects() {
    if (GlobalAudio* audio = Audio()) {
        audio->StopAllMusic();
        audio->StopAllSFX();
    }
}

// Copies a volume from the shared "Misc" settings to the "GameMusic" channel. Pausing and resuming
// pass different keys, so the earlier volume need not be remembered.
void SetGameMusicVolume(const char* aSetting) {
    if (GlobalAudio* audio = Audio()) audio->SetMusicVolume("GameMusic", SharedEntry({"Misc", aSetting}).f());
}

// Leaves the race scene for the scene "Game" again, in the mode Data::scene
// names; the audio object survives the change.
void ReloadGame() {
    // Time scale and pause flag are statics that outlive the scene. Without this reset, a race
    // left from the pause menu would hand its state on to the next scene.
    Time::SetTimeScale(1);
    Data::pause = false;
    CameraManager::Reset();
    if (LevelScript* level = Scripts::levelScript.get()) level->LoadApplicationLevel("Game");
    else if (Engine::HasActive()) Engine::Active().scenes().LoadScene("Game");
}

}  // namespace

// The result says whether the name was known, not whether anything happened: a refused pause or a
// repeated skip still gives true, which keeps OnButton from trying the menu's half. Quit, retry
// and continue only silence the race, hide panels and start a fade; the scene changes later, in
// QuitGame or RetryGame.
bool InterfaceScript::OnRaceButton(const std::string& aButtonName) {
    LevelScript* level = Scripts::levelScript.get();
    if (aButtonName == "ResumeButton") {
        Show(optionsPanel, false);
        Show(pausePanel, false);
        Show(interfacePanel, true);
        GameData::ActivateScreenJoystick();
        if (level && Data::pause) level->UnPauseGame();
        PlaySFX("Interface/Select");
    } else if (aButtonName == "PauseButton") {
        GameData::DeactivateScreenJoystick();
        // Pausing is forbidden once a player's race has ended.
        if (level && Data::pausingAllowed && !Data::pause) level->PauseGame();
    } else if (aButtonName == "QuitButton") {
        // The question replaces both pause panels and leaves Data::pause alone, so "NoButton" can
        // simply put them back over a race that is still paused.
        Show(pausePanel, false);
        Show(optionsPanel, false);
        Show(ConfirmationPanel, true);
    } else if (aButtonName == "NoButton") {
        Show(pausePanel, true);
        Show(optionsPanel, true);
        Show(ConfirmationPanel, false);
    } else if (aButtonName == "YesButton") {
        Show(ConfirmationPanel, false);
        StopMusicAndEffects();
        Show(pausePanel, false);
        Show(resultsPanel, false);
        GenericFunctionsScript::Fade("FromZeroToBlackQuitGame");
        PlaySFX("Interface/Select");
    } else if (aButtonName == "RetryButton") {
        StopMusicAndEffects();
        Show(pausePanel, false);
        Show(resultsPanel, false);
        Show(resultsFailedPanel, false);
        GenericFunctionsScript::Fade("FromZeroToBlackRetryGame");
        PlaySFX("Interface/Select");
    } else if (aButtonName == "ContinueButton") {
        StopMusicAndEffects();
        // Continue leaves by the same fade as quitting. This flag is what sets the two apart, so
        // it must be set before the scene is left.
        Data::skipToTracks = true;
        Show(resultsPanel, false);
        Show(resultsFailedPanel, false);
        GenericFunctionsScript::Fade("FromZeroToBlackQuitGame");
        PlaySFX("Interface/Select");
    } else if (aButtonName == "SkipButton") {
        // Once: the countdown runs a single time.
        if (level && level->levelState != LevelScript::gameState::INTRO) return true;
        StopAllSoundEffects();
        // This also closes the check above: a second press finds COUNTDOWN instead of INTRO and
        // returns.
        if (level) level->levelState = LevelScript::gameState::COUNTDOWN;
        // The routine is started on the head-up display, not on this controller, so it stops when
        // that panel is hidden.
        if (InterfacePanel* hud = Scripts::interfacePanel.get()) hud->StartCoroutine(hud->InterfacePanelSequence());
    } else if (aButtonName == "SoundButton" || aButtonName == "AudioToggleButton") {
        ToggleSound();
        UserData::Save();
        PlaySFX("Interface/Select");
    } else {
        // Here true means pressed; OnReleaseButton sends the same name with false. The result
        // decides whether the menu's buttons are tried next.
        return TouchControls::FireButton(aButtonName, true);
    }
    return true;
}

void InterfaceScript::pauseGame() {
    Show(interfacePanel, false);
    Show(pausePanel, true);
    Show(optionsPanel, true);
    SetGameMusicVolume("MusicPauseVolume");
}

void InterfaceScript::unPauseGame() {
    Show(interfacePanel, true);
    Show(pausePanel, false);
    Show(optionsPanel, false);
    // A key can resume from the quit question too.
    Show(ConfirmationPanel, false);
    SetGameMusicVolume("MusicVolume");
    // Hiding the head-up display stops its start sequence; a pause in its
    // last second would otherwise leave the race without its readouts.
    LevelScript* level = Scripts::levelScript.get();
    // Limited to RACE, so that resuming during the intro or the countdown does not bring up the
    // readouts ahead of the start.
    if (level && level->levelState == LevelScript::gameState::RACE)
        if (InterfacePanel* hud = Scripts::interfacePanel.get()) hud->ShowRaceReadouts();
}

// RetryGame and QuitGame load the same scene and differ by Data::scene, which has to be written
// before ReloadGame; Start opens the menu only when it reads "Menu".
void InterfaceScript::RetryGame() {
    Data::scene = "Level";
    ReloadGame();
}

void InterfaceScript::QuitGame() {
    Data::scene = "Menu";
    if (Scripts::inputManager) Scripts::inputManager->LockAllInput();
    ReloadGame();
}

// The flag flips even without an audio manager. A channel whose own switch is off is left alone:
// with Data::music false, unmuting calls only MuteSFX(false).
void InterfaceScript::ToggleSound() {
    Data::muteAllSound = !Data::muteAllSound;
    GlobalAudio* audio = Audio();
    if (!audio) return;
    if (Data::sfx) audio->MuteSFX(Data::muteAllSound);
    if (Data::music) audio->MuteMusic(Data::muteAllSound);
}

void InterfaceScript::UpdateLoadingBar() {
    if (!panel::Shown(loaderPanel)) return;
    Object* fill = panel::Child(loaderPanel.get(), "LoadingBar/LoadingBarFill");
    if (!fill) return;
    const float p = engine().scenes().GetStreamProgressForLevel(Data::track);
    // Progress becomes the horizontal scale: 0.4 draws the fill at 0.4 of its full width, while
    // height and depth stay at 1.
    fill->transform().localScale = {p, 1, 1};
}

}  // namespace wk::game
