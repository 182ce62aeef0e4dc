#include "content/ui/RaceInterface.h"

#include <stdexcept>
#include <string>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/UiLayout.h"

namespace wk::content {

namespace {

Object* Layout(Engine& e, Object* aRoot, const char* aName) {
    return game::UiLayout::BuildFile(e, AssetsDir() + "/ui/" + aName + ".txt", aRoot);
}

// A child the scene cannot do without; its absence is a content error.
Object* Need(Object* aParent, const std::string& aPath) {
    Object* o = aParent->FindChild(aPath);
    if (!o) throw std::runtime_error("interface layout " + aParent->name + " has no " + aPath);
    return o;
}

template <class T>
T* NeedComponent(Object* aParent, const std::string& aPath) {
    T* c = Need(aParent, aPath)->GetComponent<T>();
    if (!c) throw std::runtime_error("interface layout " + aParent->name + ": " + aPath + " is not the right widget");
    return c;
}

}  // namespace

Object* BuildSceneInterface(Engine& anEngine) {
    Object* root = anEngine.CreateObject("Interface");
    root->AddComponent<UiRoot>();
    auto* controller = root->AddComponent<game::InterfaceScript>();

    Object* hud = Layout(anEngine, root, "InterfacePanel");
    Object* card = Layout(anEngine, root, "CinematicPanel");
    Object* fades = Layout(anEngine, root, "FadePanel");
    // Shown by the controller once the level has loaded; its set-up runs then.
    hud->SetActive(false);
    card->SetActive(false);

    auto* panel = hud->AddComponent<game::InterfacePanel>();
    panel->brandingButton = Need(hud, "BrandingButton");
    panel->controlButtons = Need(hud, "ControlButtons");
    panel->soundButtonSprite = NeedComponent<UiSprite>(hud, "ControlButtons/SoundButton");
    panel->countDown = Need(hud, "CountDown");
    panel->touchControls = Need(hud, "TouchControls");
    panel->primaryFireButton = Need(hud, "TouchControls/PrimaryFireButton");
    panel->secondaryFireButton = Need(hud, "TouchControls/SecondaryFireButton");
    Need(hud, "TouchControls/Joystick");

    controller->fadePanel = fades;
    controller->interfacePanel = hud;
    controller->cinematicPanel = card;
    controller->timeToBeat = NeedComponent<UiLabel>(card, "Record/TimeToBeat");
    Need(card, "Title/Header/ShadowHeader");
    Need(card, "SkipButton");
    return root;
}

}  // namespace wk::content
