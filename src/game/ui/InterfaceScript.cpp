#include "game/ui/InterfaceScript.h"

#include "engine/core/Log.h"
#include "game/data/Scripts.h"
#include "game/input/TouchControls.h"
#include "game/race/LevelScript.h"
#include "game/ui/InterfacePanel.h"

namespace wk::game {

void InterfaceScript::Awake() {
    Scripts::interfaceScript = this;
    RegisterMessage("OnButton", [this](const MessageArg& a) {
        if (auto* o = std::get_if<Object*>(&a)) OnButton(*o);
        else if (auto* s = std::get_if<std::string>(&a)) OnButton(*s);
    });
    RegisterMessage("OnReleaseButton", [this](const MessageArg& a) {
        if (auto* o = std::get_if<Object*>(&a)) OnReleaseButton(*o);
        else if (auto* s = std::get_if<std::string>(&a)) OnReleaseButton(*s);
    });
}

void InterfaceScript::OnDestroy() {
    if (Scripts::interfaceScript.get() == this) Scripts::interfaceScript.reset();
}

void InterfaceScript::Update() {
    LevelScript* level = Scripts::levelScript.get();
    if (level && level->levelLoaded && !pPanelActivated) StartGame();
}

void InterfaceScript::StartGame() {
    if (Object* loader = loaderPanel.get()) loader->SetActive(false);
    if (Object* hud = interfacePanel.get()) hud->SetActive(true);
    pPanelActivated = true;
}

void InterfaceScript::OnButton(Object* aButton) {
    if (!aButton) return;
    this->aButton = aButton;
    OnButton(aButton->name);
}

void InterfaceScript::OnButton(const std::string& aButtonName) {
    Log::Message("Interface OnButton received: " + aButtonName);
    if (!OnRaceButton(aButtonName) && !OnMenuButton(aButtonName)) {
        Object* hud = interfacePanel.get();
        if (hud && hud->activeInHierarchy())
            if (auto* panel = hud->GetComponent<InterfacePanel>()) panel->OnButton(aButton.get());
        Log::Message("Interface could not find button! Referring it!");
    }
    ApplySelectionRules(aButtonName);
}

void InterfaceScript::OnReleaseButton(Object* aButton) {
    if (!aButton) return;
    this->aButton = aButton;
    OnReleaseButton(aButton->name);
}

void InterfaceScript::OnReleaseButton(const std::string& aButtonName) {
    Log::Message("Interface OnReleaseButton received: " + aButtonName);
    TouchControls::FireButton(aButtonName, false);
}

// The pop-up itself belongs to the medal panel; until it exists the
// controller remembers which trophy is owed.
void InterfaceScript::DisplayTrophy(int aMedal) { lastTrophy = aMedal; }

}  // namespace wk::game
