#pragma once
// Lets a keyboard key press the interface button it sits on: the button's
// object goes to InterfaceScript::OnButton of the scene object "Interface",
// exactly as a tap on the button does.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace wk::game {

class InterfaceScript;

class KeyButton : public Behaviour {
public:
    std::string key = "space";  // a key name; pressed when it is released (after going down while shown)
    bool stringKey = true;
    bool escapeKey = false;  // these press when their key goes down
    bool backspaceKey = false;
    bool returnKey = false;
    // A controller button ("a", "start", ...) on any controller, pressing
    // when it goes down; empty for none.
    std::string padButton;
    Ref<InterfaceScript> interfaceScript;  // found on each press

    // Each frame: one press for every set key that fired this frame.
    void Update() override;
    // Hidden or switched off: a key held now does not press when it comes back.
    void OnDisable() override;
    // Sends this object to the interface controller's OnButton.
    void Press();

private:
    bool keyHeld_ = false;  // `key` went down while this button was shown
};

}  // namespace wk::game
