/*
 * Sets up test scenes: DebugOverride arranges the scene objects once in Start according to startUp
 * and fades on a key, while LocTest logs one localized text on a key. The helpers ignore null
 * objects, so a scene may leave fields of DebugOverride unset.
 */
#include "game/data/DeveloperAids.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Languages.h"
#include "game/data/Localize.h"

namespace wk::game {
namespace {

void Show(Object* anObject, bool aShown) {
    if (anObject) anObject->SetActive(aShown);
}

void ShowChild(Object* anObject, const char* aName) {
    if (!anObject) return;
    // A child that is not found is passed over silently.
    if (Object* child = anObject->FindChild(aName)) child->SetActive(true);
}

// The interface controller is found by its message table rather than its
// type, so that this file needs nothing of the interface code.
void EnableInterfaceScript(Object* anObject, bool anEnabled) {
    if (!anObject) return;
    for (Behaviour* b : anObject->GetComponents<Behaviour>())
        if (b->HasMessage("QuitGame")) b->SetEnabled(anEnabled);
}

bool KeyReleased(Engine& e, const char* aKey) {
    Input* in = e.Get<Input>();
    // Reacts to the release of the key, so holding it down does not repeat the action; without an
    // Input the answer is false.
    return in && in->GetKeyUp(aKey);
}

}  // namespace

void DebugOverride::Start() {
    // Any other value of startUp matches neither branch and leaves the scene as it was set up.
    if (startUp == "Menu") {
        Show(myInterface, false);
        EnableInterfaceScript(myInterface, true);
        Show(myMenu, true);
        ShowChild(myMenu, "Camera");
        ShowChild(myMenu, "Localization");
    } else if (startUp == "Interface") {
        Show(myMenu, false);
        Show(myInterface, false);
        EnableInterfaceScript(myInterface, false);
        Show(myCamera, true);
        Show(myAnchor, true);
        Show(myInterfacePanel, true);
        ShowChild(myInterface, "Localization");
        if (myInterfacePanel) parent = &myInterfacePanel->transform();
    }
}

void DebugOverride::Update() {
    if (KeyReleased(engine(), "f")) GenericFunctionsScript::Fade("FromWhite");
}

void LocTest::Awake() { Languages::SetInterfaceLanguage("English"); }

void LocTest::Update() {
    if (!KeyReleased(engine(), "l")) return;
    // Set again before the lookup, so the logged text is the English one even if the language was
    // switched after Awake.
    Languages::SetInterfaceLanguage("English");
    Log::Message(Localize("StartButtonText"));
}

}  // namespace wk::game
