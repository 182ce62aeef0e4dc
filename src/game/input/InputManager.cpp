/*
 * Turns keys and mouse buttons into named action values for each player, and pause keys into a
 * pause toggle. SetKeyInput finds a player's input sets in the shared data, and AddInputSet builds
 * a getter for each. InputManager::UpdateInput then refreshes the getters and the game reads
 * actions by name from PlayerInput. The players live in Data::playerBaseList, which the update,
 * lock and reset calls all walk, so a player must be registered there to take part.
 */
#include "game/input/InputManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/Data.h"
#include "game/data/Scripts.h"
#include "game/race/LevelScript.h"
#include "game/ui/InterfaceScript.h"

namespace wk::game {
namespace {

// Null while no engine is active; the callers below treat that as nothing pressed.
Input* ActiveInput() { return Engine::HasActive() ? Engine::Active().Get<Input>() : nullptr; }

// An action that this set does not define reads 0, the same as one not pressed, so PlayerInput can
// ask every getter for any name.
float Lookup(const std::map<std::string, float>& values, const std::string& anAction) {
    auto it = values.find(anAction);
    return it == values.end() ? 0.0f : it->second;
}

// Any controller's Start button went down this frame.
bool StartPressed(const Input& anInput) {
    for (int slot = 0; slot < Input::kMaxControllers; ++slot)
        if (anInput.ControllerConnected(slot) && anInput.GetControllerButtonDown(slot, ControllerButton::Start))
            return true;
    return false;
}

// While paused, a panel opened from the pause menu (settings, help, medals)
// takes Escape as its back button: the pause keys then leave the game paused.
bool PauseMenuOnTop() {
    // An unpaused game can be paused whatever panels are showing.
    if (!Data::pause) return true;
    const InterfaceScript* ui = Scripts::interfaceScript.get();
    if (!ui) return true;
    auto shown = [](const Ref<Object>& aPanel) { return aPanel && aPanel->activeInHierarchy(); };
    // The key may end the pause when the pause panel or the confirmation panel is showing, or when
    // there is no pause panel at all.
    return !ui->pausePanel || shown(ui->pausePanel) || shown(ui->ConfirmationPanel);
}

void ZeroAll(std::map<std::string, float>& values) {
    for (auto& [action, value] : values) value = 0;
}

}  // namespace

// Every entry except "Type" maps an action to a key name. Names are lowered, so the data may write
// "Space" or "space". Each action starts at 0.
KeyboardInputGetter::KeyboardInputGetter(const Dict& anInputSet) {
    for (const auto& [key, entry] : anInputSet) {
        if (key == "Type") continue;
        pInputParameters[key] = ToLowerAscii(entry->s());
        pParameterValue[key] = 0;
    }
}

void KeyboardInputGetter::UpdateInput() {
    Input* in = ActiveInput();
    // With no active input every action is written as 0, so no key stays pressed.
    for (const auto& [action, keyName] : pInputParameters)
        pParameterValue[action] = in && in->GetKey(keyName) ? 1.0f : 0.0f;
}

float KeyboardInputGetter::GetAction(const std::string& anAction) const { return Lookup(pParameterValue, anAction); }
void KeyboardInputGetter::Reset() { ZeroAll(pParameterValue); }

MouseInputGetter::MouseInputGetter(const Dict& anInputSet) {
    for (const auto& [key, entry] : anInputSet) {
        if (key == "Type") continue;
        // Here the entry's value is a button number, not a name.
        pInputParameters[key] = entry->i();
        pParameterValue[key] = 0;
    }
}

void MouseInputGetter::UpdateInput() {
    Input* in = ActiveInput();
    // Over the interface the values are left as they were, not set to 0.
    if (in && in->PointerOverUi()) return;
    for (const auto& [action, button] : pInputParameters)
        pParameterValue[action] = in && in->GetMouseButton(button) ? 1.0f : 0.0f;
}

float MouseInputGetter::GetAction(const std::string& anAction) const { return Lookup(pParameterValue, anAction); }
void MouseInputGetter::Reset() { ZeroAll(pParameterValue); }

void PlayerInput::AddInputGetter(std::shared_ptr<InputGetter> aGetter) { pInputGetters.push_back(std::move(aGetter)); }

void PlayerInput::UpdateInput() {
    for (auto& g : pInputGetters) g->UpdateInput();
}

// The first getter whose value exceeds 0.01 in size wins, so the order in which sets were added
// decides between them. Negative values count too: -0.5 is returned, 0.005 is passed over.
float PlayerInput::operator[](const std::string& anAction) const {
    for (const auto& g : pInputGetters) {
        float v = g->GetAction(anAction);
        if (std::fabs(v) > 0.01f) return v;
    }
    return 0;
}

// Clears the values only; a key still held reads 1 again after the next update.
void PlayerInput::Reset() {
    for (auto& g : pInputGetters) g->Reset();
}

// The index is the list's size before this player joins it, so each player must be registered
// before the next is constructed, or both get the same index.
PlayerBaseData::PlayerBaseData(const std::string& aPlayerName)
    : index(static_cast<int>(Data::playerBaseList.size())), name(aPlayerName) {}

std::shared_ptr<PlayerBaseData> PlayerBaseData::Create(const std::string& aPlayerName) {
    std::shared_ptr<PlayerBaseData> p(new PlayerBaseData(aPlayerName));
    Register(p);
    return p;
}

void PlayerBaseData::Register(const std::shared_ptr<PlayerBaseData>& aPlayer) {
    Data::playerBaseList.push_back(aPlayer);
}

// Adds to the getters already present without clearing them, so a second call would add each set
// again.
void PlayerBaseData::SetKeyInput() {
    const std::string number = std::to_string(index + 1);
    // Players count from 1 in the data: index 0 looks up "Player1" followed by the platform's
    // name, which lets each platform have its own entry.
    const std::string key = "Player" + number + Data::platform;
    const DicEntryPtr* players = Data::Shared ? Data::Shared->Find("Player") : nullptr;
    const DicEntryPtr* entry = players ? (*players)->d()->Find(key) : nullptr;
    if (!entry) {
        Log::Error("Player" + number + " was not found in SharedData.txt -> Player");
        return;
    }
    const DicEntryPtr* sets = (*entry)->d()->Find("Input");
    if (!sets) {
        Log::Error("Player" + number + " input property was not found in SharedData.txt -> Player -> Input");
        return;
    }
    // "Input" may name several sets in a list or just one as a plain value. The list's order
    // becomes the getters' priority.
    if ((*sets)->type == DicEntry::EntryType::LIST) {
        for (const auto& s : *(*sets)->l()) AddInputSet(s->s());
    } else {
        AddInputSet((*sets)->s());
    }
}

void PlayerBaseData::AddInputSet(const std::string& anInputSet) {
    const DicEntryPtr* inputs = Data::Shared ? Data::Shared->Find("Input") : nullptr;
    const DicEntryPtr* set = inputs ? (*inputs)->d()->Find(anInputSet) : nullptr;
    if (!set) {
        Log::Error("Unable to find property " + anInputSet + " in SharedData.txt -> Input");
        return;
    }
    const Dict& dict = *(*set)->d();
    // The type picks the getter's class; other types go to AddInputSetSpecific, where a subclass
    // can handle them.
    const std::string type = dict["Type"]->s();
    if (type == "Keyboard")
        input.AddInputGetter(std::make_shared<KeyboardInputGetter>(dict));
    else if (type == "Mouse")
        input.AddInputGetter(std::make_shared<MouseInputGetter>(dict));
    else
        AddInputSetSpecific(dict);
}

// This base version adds no getter, so the set's actions stay at 0.
void PlayerBaseData::AddInputSetSpecific(const Dict&) {
    Log::Warning("PlayerBaseData::AddInputSetSpecific is not overridden by child.");
}

void InputManager::UpdateInput() {
    // Skipping a locked player does not zero its values; ResetInput does that.
    for (auto& p : Data::playerBaseList)
        if (!p->input.IsLocked()) p->input.UpdateInput();
    Input* in = ActiveInput();
    // Locks on players do not affect the pause keys. The tests react to the press, not to holding,
    // so one press toggles once.
    if (Data::pausingAllowed && in && (in->GetKeyDown("p") || in->GetKeyDown("escape") || StartPressed(*in)) &&
        PauseMenuOnTop())
        TogglePause();
}

void InputManager::LockAllInput() {
    for (auto& p : Data::playerBaseList) p->input.Lock();
}

void InputManager::UnlockAllInput() {
    for (auto& p : Data::playerBaseList) p->input.Unlock();
}

void InputManager::ResetInput() {
    for (auto& p : Data::playerBaseList) p->input.Reset();
}

// Unlike the pause keys, this does not ask whether another panel is open. Both ways obey
// pausingAllowed, for ending a pause as well as starting one.
void InputManager::AttemptPause() {
    if (Data::pausingAllowed) TogglePause();
}

// Does nothing without a level. Data::pause is only read here to pick the direction; the change
// itself is left to the level.
void InputManager::TogglePause() {
    LevelScript* level = Scripts::levelScript.get();
    if (!level) return;
    if (Data::pause)
        level->UnPauseGame();
    else
        level->PauseGame();
}

}  // namespace wk::game
