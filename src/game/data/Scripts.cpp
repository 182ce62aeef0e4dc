/*
 * Defines the shared static references, which start out empty. Init fills inputManager; others are
 * set elsewhere, such as by MenuScript::Awake.
 */
#include "game/data/Scripts.h"

#include "game/data/PoolManager.h"
#include "game/input/InputManager.h"
#include "game/race/MedalsManager.h"

namespace wk::game {

Ref<MenuScript> Scripts::menuScript;
Ref<LevelScript> Scripts::levelScript;
Ref<InterfaceScript> Scripts::interfaceScript;
// A shared_ptr entry keeps its manager alive until it is reset or replaced, whereas a Ref points
// to an engine object that may disappear, so its get() must be tested.
std::shared_ptr<InputManager> Scripts::inputManager;
Ref<GlobalAudio> Scripts::audioManager;
std::shared_ptr<MedalsBaseManager> Scripts::medalsManager;
std::shared_ptr<PoolManager> Scripts::poolManager;
Ref<InterfacePanel> Scripts::interfacePanel;
Ref<TrackManager> Scripts::trackManager;

void Scripts::Init() { inputManager = std::make_shared<InputManager>(); }

void Scripts::ResetForTests() {
    menuScript.reset();
    levelScript.reset();
    interfaceScript.reset();
    inputManager.reset();
    audioManager.reset();
    medalsManager.reset();
    poolManager.reset();
    interfacePanel.reset();
    trackManager.reset();
}

}  // namespace wk::game
