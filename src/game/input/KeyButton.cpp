/*
 * Polls the keyboard and the controllers once a frame and turns a matching key into a press of the
 * interface button on the same object. The fixed keys, the named key and the pad button are tested
 * one after another, so two that fire in one frame press twice.
 */
#include "game/input/KeyButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/ui/UiButton.h"
#include "game/ui/InterfaceScript.h"

namespace wk::game {

void KeyButton::Update() {
    const Input* in = engine().Get<Input>();
    if (!in) return;
    if (escapeKey && in->GetKeyDown("escape")) Press();
    if (backspaceKey && in->GetKeyDown("backspace")) Press();
    if (returnKey && in->GetKeyDown("return")) Press();
    if (stringKey) {
        // A key held from the panel before is not this button's press.
        if (in->GetKeyDown(key)) keyHeld_ = true;
        // Tested after the key-down check above, so a key that reports down and up in the same
        // frame still presses.
        if (in->GetKeyUp(key) && keyHeld_) {
            keyHeld_ = false;
            Press();
        }
    }
    if (padButton.empty()) return;
    const ControllerButton button = KeyNames::ButtonFromName(padButton);
    for (int slot = 0; slot < Input::kMaxControllers; ++slot)
        if (in->ControllerConnected(slot) && in->GetControllerButtonDown(slot, button)) {
            // Leaves the loop after one press, so the same button going down on two controllers in
            // one frame counts once.
            Press();
            break;
        }
}

void KeyButton::OnDisable() { keyHeld_ = false; }

void KeyButton::Press() {
    if (object().GetComponent<UiButton>()) Log::Message("Keybutton: " + object().name);
    Object* host = engine().Find("Interface");
    interfaceScript = host ? host->GetComponent<InterfaceScript>() : nullptr;
    if (InterfaceScript* script = interfaceScript.get())
        script->OnButton(&object());
    else
        Log::Warning("Keybutton: no interface controller for " + object().name);
}

}  // namespace wk::game
