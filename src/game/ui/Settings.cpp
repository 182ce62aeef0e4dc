/*
 * Runs a window of button groups in which the pressed button's name decides everything. A press
 * arrives as a message, clears the marks of its group, goes through Apply, which changes the
 * setting and saves it, and then marks the pressed button. Full screen, resolution and effects
 * quality are partly handled before Apply, which then finishes or merely saves them. Opening the
 * window takes the other direction: the stored settings are turned back into button names, and
 * those buttons are marked. The names in the scene must therefore match the strings used here.
 */
#include "game/ui/Settings.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/audio/GlobalAudio.h"
#include "game/camera/CameraScript.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Localize.h"
#include "game/data/Scripts.h"
#include "game/data/UserData.h"
#include "game/karts/KartData.h"
#include "game/ui/MenuHelpers.h"
#include "game/ui/Options.h"
#include "game/ui/PlayerSettings.h"

namespace wk::game {

namespace {

bool Has(const std::string& aName, const char* aPart) { return aName.find(aPart) != std::string::npos; }

// The percentage in a volume button's name ("MusicVolume75Button" → 75).
float Percent(const std::string& aName) {
    // All digits of the name are joined into one number, so a name may hold no digits besides its
    // percentage. A name without digits counts as 100.
    std::string digits;
    for (char c : aName)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? 100.0f : float(std::stoi(digits));
}

// The nearest of the volume buttons to a volume of 0..1.
std::string VolumeButton(const char* aGroup, float aVolume) {
    // Only a strictly nearer button replaces the best so far. A volume of 0.375 lies midway
    // between 25 and 50 and keeps 25, while 0.875 keeps the starting 100. A volume of 0 marks 25,
    // the lowest button.
    int best = 100;
    for (int p : {25, 50, 75, 100})
        if (std::fabs(p - aVolume * 100) < std::fabs(best - aVolume * 100)) best = p;
    return std::string(aGroup) + std::to_string(best) + "Button";
}

void ApplyMusicVolume() {
    GlobalAudio* audio = Scripts::audioManager.get();
    if (!audio) return;
    audio->SetMusicVolume("MenuMusic", SharedEntry({"Misc", "MusicVolume"}).f());
    // While the game is paused, its music takes the pause volume, so a press in this window does
    // not put the racing volume in its place.
    audio->SetMusicVolume("GameMusic", SharedEntry({"Misc", Data::pause ? "MusicPauseVolume" : "MusicVolume"}).f());
}

void ApplyCameraView() {
    if (!Engine::HasActive()) return;
    // Cameras without a target have nothing to be set up on, and one showing the results is left
    // alone so that a change of view does not interrupt it.
    for (CameraScript* c : Engine::Active().FindObjectsOfType<CameraScript>())
        if (c->target && !c->showResultsCamera) c->SetupCamera(c->target.get(), PlayerSettings::CameraSetting(), c->playerID);
}

}  // namespace

void Settings::Awake() {
    // The message may carry the button object or just its name; other kinds of argument are
    // ignored. With a name alone, aButton keeps the object of an earlier press.
    RegisterMessage("OnButton", [this](const MessageArg& a) {
        if (auto* o = std::get_if<Object*>(&a)) OnButton(*o);
        else if (auto* s = std::get_if<std::string>(&a)) OnButton(*s);
    });
}

void Settings::OnEnable() {
    for (const Ref<Object>* g : {&music, &musicVolume, &sound, &soundVolume, &fullscreen, &fullscreenResolution,
                                 &effectsQuality, &invertMouse, &mouseSensitivity, &camera, &language})
        ResetButtonStates(g->get());
    ShowCurrentChoices();
}

void Settings::SetButtonState(Object* aButton, bool aState) {
    // Null is accepted so that Mark can pass on a failed child lookup. The sprite, button and
    // label are each optional too.
    if (!aButton) return;
    if (auto* s = aButton->GetComponent<UiSprite>()) s->SetEnabled(aState);
    if (auto* b = aButton->GetComponent<UiButton>()) b->SetEnabled(!aState);
    if (auto* l = aButton->FindChild("Label") ? aButton->FindChild("Label")->GetComponent<UiLabel>() : nullptr)
        l->color = aState ? greyColor : normalColor;
}

void Settings::ResetButtonStates(Object* aParent) {
    if (!aParent) return;
    // Looks at direct children only, and skips those without a UiButton, so other objects in the
    // group keep their look.
    for (Transform* t : aParent->transform().Children())
        if (t->object().GetComponent<UiButton>()) SetButtonState(&t->object(), false);
}

void Settings::Mark(const Ref<Object>& aGroup, const std::string& aButtonName) {
    if (!aGroup) return;
    // Clearing the group first keeps at most one button marked. If the named child is not found,
    // the group is left with no mark.
    ResetButtonStates(aGroup.get());
    SetButtonState(aGroup->FindChild(aButtonName), true);
}

void Settings::ShowCurrentChoices() {
    Mark(music, Data::music ? "MusicOnButton" : "MusicOffButton");
    Mark(musicVolume, VolumeButton("MusicVolume", Data::musicVolume));
    Mark(sound, Data::sfx ? "SoundOnButton" : "SoundOffButton");
    Mark(soundVolume, VolumeButton("SoundVolume", Data::sfxVolume));
    Mark(fullscreen, Platform::IsFullScreen() ? "FullscreenOnButton" : "FullscreenOffButton");
    // Widths between the offered sizes go to the next larger button: 1100 marks button 1, and
    // anything above 1280 marks button 2.
    Mark(fullscreenResolution, Data::fullScreenWidth <= 1024   ? "FullscreenResolution0Button"
                               : Data::fullScreenWidth <= 1280 ? "FullscreenResolution1Button"
                                                               : "FullscreenResolution2Button");
    Mark(effectsQuality, Data::highDetails ? "EffectsQualityHighButton" : "EffectsQualityLowButton");
    Mark(invertMouse, GameData::invertMouse ? "InvertMouseOnButton" : "InvertMouseOffButton");
    // The bands surround the values that Apply stores: 2.5 is low, 5 is medium and 7.5 is high.
    // Exactly 4 and 6 still count as medium.
    Mark(mouseSensitivity, GameData::sensitivity < 4   ? "MouseSensitivityLowButton"
                           : GameData::sensitivity > 6 ? "MouseSensitivityHighButton"
                                                       : "MouseSensitivityMediumButton");
    Mark(camera, PlayerSettings::cameraView == PlayerSettings::kDriverView ? "CameraFirstPersonButton"
                                                                           : "CameraThirdPersonButton");
    // Any language other than the Chinese one marks the English button, as does having no active
    // engine.
    const bool chinese = Engine::HasActive() && Localization::Of(Engine::Active()).language() == "简体中文";
    Mark(language, chinese ? "LanguageChineseButton" : "LanguageEnglishButton");
}

void Settings::OnButton(Object* anObject) {
    if (!anObject) return;
    // Stored before the call by name, which takes the label text and the button to mark from
    // aButton.
    aButton = anObject;
    OnButton(anObject->name);
}

// The order matters: the group's marks are cleared first, then the choice is applied, and the
// pressed button is marked last, or the clearing would wipe out its mark.
void Settings::OnButton(const std::string& n) {
    Log::Message("Settings OnButton received: " + n);
    PlayInterfaceSound("Interface/Select");
    if (n == "MusicOnButton" || n == "MusicOffButton") ResetButtonStates(music.get());
    if (n == "SoundOnButton" || n == "SoundOffButton") ResetButtonStates(sound.get());
    if (n == "InvertMouseOnButton" || n == "InvertMouseOffButton") ResetButtonStates(invertMouse.get());
    if (n == "CameraFirstPersonButton" || n == "CameraThirdPersonButton") ResetButtonStates(camera.get());
    if (n == "LanguageEnglishButton" || n == "LanguageChineseButton") ResetButtonStates(language.get());
    if (n == "FullscreenOnButton") {
        // The switch happens here, with the resolution chosen earlier; Apply only saves for the
        // full-screen names.
        Platform::SetFullScreen(true, Data::fullScreenWidth, Data::fullScreenHeight);
        ResetButtonStates(fullscreen.get());
    }
    if (n == "FullscreenOffButton") {
        Platform::SetFullScreen(false, 0, 0);
        ResetButtonStates(fullscreen.get());
    }
    // The label's text goes into the log lines below; the choice itself is read from the button's
    // name.
    const std::string x = menu::TextOf(aButton ? aButton->FindChild("Label") : nullptr);
    if (Has(n, "MusicVolume")) {
        Log::Message("MusicVolume received:" + x);
        ResetButtonStates(musicVolume.get());
    }
    if (Has(n, "SoundVolume")) {
        Log::Message("SoundVolume received:" + x);
        ResetButtonStates(soundVolume.get());
    }
    if (Has(n, "FullscreenResolution")) {
        Log::Message("FullscreenResolution received:" + x);
        // The digit in the name selects the size. Width and height are stored before the
        // full-screen call below, which passes them on.
        if (Has(n, "0")) Data::fullScreenWidth = 1024, Data::fullScreenHeight = 768;
        if (Has(n, "1")) Data::fullScreenWidth = 1280, Data::fullScreenHeight = 720;
        if (Has(n, "2")) Data::fullScreenWidth = 1920, Data::fullScreenHeight = 1080;
        // A window stays a window; the size is used when full screen is next chosen.
        if (Platform::IsFullScreen()) Platform::SetFullScreen(true, Data::fullScreenWidth, Data::fullScreenHeight);
        ResetButtonStates(fullscreenResolution.get());
    }
    if (Has(n, "EffectsQuality")) {
        Log::Message("EffectsQuality received:" + x);
        // Must be set before Apply, which for this group calls Options::SetVisuals without telling
        // it the choice.
        if (n == "EffectsQualityHighButton") Data::highDetails = true;
        if (n == "EffectsQualityMediumButton" || n == "EffectsQualityLowButton") Data::highDetails = false;
        ResetButtonStates(effectsQuality.get());
    }
    if (Has(n, "MouseSensitivity")) {
        Log::Message("MouseSensitivity received:" + x);
        ResetButtonStates(mouseSensitivity.get());
    }
    Apply(n);
    // The name is compared because aButton can be left over from an earlier press when only a name
    // was sent; without the test the wrong button would be marked.
    if (Object* b = aButton.get(); b && b->name == n) SetButtonState(b, true);
    PlayInterfaceSound("Interface/Select");
}

// What each choice changes, and keeping it.
void Settings::Apply(const std::string& n) {
    // Without an audio manager the choice is still stored and saved, just not heard at once.
    GlobalAudio* audio = Scripts::audioManager.get();
    if (n == "MusicOnButton" || n == "MusicOffButton") {
        Data::music = n == "MusicOnButton";
        // The general mute wins: with muteAllSound set, choosing music on stores the choice but
        // leaves the music muted.
        if (audio) audio->MuteMusic(!Data::music || Data::muteAllSound);
    } else if (n == "SoundOnButton" || n == "SoundOffButton") {
        Data::sfx = n == "SoundOnButton";
        if (audio) audio->MuteSFX(!Data::sfx || Data::muteAllSound);
    } else if (Has(n, "MusicVolume")) {
        // MusicVolume75Button gives 75 and so a volume of 0.75.
        Data::musicVolume = Percent(n) / 100.0f;
        ApplyMusicVolume();
    } else if (Has(n, "SoundVolume")) {
        Data::sfxVolume = Percent(n) / 100.0f;
    } else if (Has(n, "EffectsQuality")) {
        Options::SetVisuals();
    } else if (n == "InvertMouseOnButton" || n == "InvertMouseOffButton") {
        GameData::invertMouse = n == "InvertMouseOnButton";
    } else if (Has(n, "MouseSensitivity")) {
        // A name with neither Low nor High in it gets the medium value.
        GameData::sensitivity = Has(n, "Low") ? 2.5f : Has(n, "High") ? 7.5f : 5.0f;
    } else if (n == "CameraFirstPersonButton" || n == "CameraThirdPersonButton") {
        PlayerSettings::cameraView = n == "CameraFirstPersonButton" ? PlayerSettings::kDriverView : PlayerSettings::kChaseView;
        ApplyCameraView();
    } else if (n == "LanguageEnglishButton" || n == "LanguageChineseButton") {
        PlayerSettings::language = n == "LanguageChineseButton" ? "简体中文" : "English (US)";
        if (Engine::HasActive()) Localization::Of(Engine::Active()).SetLanguage(PlayerSettings::language);
    } else if (!Has(n, "Fullscreen")) {
        // A name that belongs to no setting leaves here, so nothing is saved for it. Names
        // containing Fullscreen pass on to the saving, as their change was made in OnButton.
        return;
    }
    UserData::Save();
    PlayerSettings::Save();
}

}  // namespace wk::game
