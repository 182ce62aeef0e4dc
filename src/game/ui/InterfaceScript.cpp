/*
 * Turns messages sent to the interface into calls and passes each press along a chain of handlers.
 * The object form of OnButton remembers the object and hands its name on; the race's table is
 * tried first, then the menu's, then the head-up display if it is active. Update polls touches,
 * moves the loading bar and swaps the loading screen for the head-up display once the level has
 * loaded.
 */
#include "game/ui/InterfaceScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/Data.h"
#include "game/data/Localize.h"
#include "game/data/Scripts.h"
#include "game/input/TouchControls.h"
#include "game/race/LevelScript.h"
#include "game/portal/CheckTouch.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/MenuHelpers.h"
#include "game/ui/Options.h"
#include "game/ui/PlayerSettings.h"

namespace wk::game {

using menu::Show;

void InterfaceScript::Awake() {
    Scripts::interfaceScript = this;
    PlayerSettings::Load();
    // The argument may carry the button object or just its name; other payloads are ignored.
    RegisterMessage("OnButton", [this](const MessageArg& a) {
        if (auto* o = std::get_if<Object*>(&a)) OnButton(*o);
        else if (auto* s = std::get_if<std::string>(&a)) OnButton(*s);
    });
    RegisterMessage("OnReleaseButton", [this](const MessageArg& a) {
        if (auto* o = std::get_if<Object*>(&a)) OnReleaseButton(*o);
        else if (auto* s = std::get_if<std::string>(&a)) OnReleaseButton(*s);
    });
    RegisterMessage("OnRollOver", [] { PlayInterfaceSound("Interface/ButtonRollover"); });
    RegisterMessage("OnCharacterRollOver", [] { PlayInterfaceSound("Interface/CharacterRollOver"); });
    RegisterMessage("LoadTrack", [this] { LoadTrack(); });
    RegisterMessage("LoadLevel", [this] { LoadLevel(); });
    RegisterMessage("FromZeroToBlackLoadTrackDelayed", [this] { FromZeroToBlackLoadTrackDelayed(); });
    RegisterMessage("RetryGame", [this] { RetryGame(); });
    RegisterMessage("QuitGame", [this] { QuitGame(); });
}

void InterfaceScript::Start() {
    Show(fadePanel, true);
    Show(trophiesPanel, true);
    Log::Message("Scene is : " + Data::scene);
    if (Data::scene == "Menu") StartMenu();
}

void InterfaceScript::OnDestroy() {
    // Cleared only while it still points here, so a controller that registered later keeps its
    // place.
    if (Scripts::interfaceScript.get() == this) Scripts::interfaceScript.reset();
}

void InterfaceScript::Update() {
    if (Input* input = engine().Get<Input>()) {
        CheckTouch::Poll(*input);
        if (input->GetKeyDown("f") && !Scripts::menuScript) Options::ToggleFullScreen();
    }
    UpdateLoadingBar();
    LevelScript* level = Scripts::levelScript.get();
    if (level && level->levelLoaded && !pPanelActivated) StartGame();
}

void InterfaceScript::StartGame() {
    if (Object* loader = loaderPanel.get()) loader->SetActive(false);
    if (Object* hud = interfacePanel.get()) hud->SetActive(true);
    // Set even if a panel is missing; otherwise Update would call this again every frame.
    pPanelActivated = true;
}

void InterfaceScript::OnButton(Object* aButton) {
    if (!aButton) return;
    // The parameter hides the member of the same name, hence "this->".
    this->aButton = aButton;
    OnButton(aButton->name);
}

void InterfaceScript::OnButton(const std::string& aButtonName) {
    // Drops a second press while a leaving fade runs, which could otherwise start another one.
    if (PressesBlocked()) return;
    Log::Message("Interface OnButton received: " + aButtonName);
    if (!OnRaceButton(aButtonName) && !OnMenuButton(aButtonName)) {
        Object* hud = interfacePanel.get();
        if (hud && hud->activeInHierarchy())
            if (auto* panel = hud->GetComponent<InterfacePanel>()) panel->OnButton(aButton.get());
        Log::Message("Interface could not find button! Referring it!");
    }
    // Runs for unknown names too, but not for blocked presses.
    ApplySelectionRules(aButtonName);
}

void InterfaceScript::OnReleaseButton(Object* aButton) {
    if (!aButton) return;
    this->aButton = aButton;
    OnReleaseButton(aButton->name);
}

void InterfaceScript::OnReleaseButton(const std::string& aButtonName) {
    Log::Message("Interface OnReleaseButton received: " + aButtonName);
    // Releases skip the PressesBlocked test, so a fire button held when a fade begins is still let
    // go.
    TouchControls::FireButton(aButtonName, false);
}

}  // namespace wk::game
