#pragma once
// The panels of the scene object "Interface" beyond the head-up display,
// each built from its layout in assets/ui and handed to the controller:
// the race's (pause, confirmation, options strip, results) in
// RacePanels.cpp, the menu's (title, selection, loading, help, about,
// settings, medals, trophies) in MenuPanels.cpp.
namespace wk {
class Engine;
class Object;
}  // namespace wk

namespace wk::game {
class InterfaceScript;
}

namespace wk::content {

void BuildRacePanels(Engine& anEngine, Object* aRoot, game::InterfaceScript& aController);
void BuildMenuPanels(Engine& anEngine, Object* aRoot, game::InterfaceScript& aController);

}  // namespace wk::content
