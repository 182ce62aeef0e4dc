#include "game/ui/InterfaceScript.h"

namespace wk::game {

// The panels' buttons are answered here as the panels arrive.
void InterfaceScript::OnButton(Object*) {}

// The pop-up itself belongs to the medal panel; until it exists the
// controller remembers which trophy is owed.
void InterfaceScript::DisplayTrophy(int aMedal) { lastTrophy = aMedal; }

}  // namespace wk::game
