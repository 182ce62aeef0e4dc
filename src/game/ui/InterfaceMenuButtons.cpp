// The menu's half of the interface controller's dispatch table and the
// track, car and kart selection rules.
#include "game/ui/InterfaceScript.h"

namespace wk::game {

bool InterfaceScript::OnMenuButton(const std::string&) { return false; }

void InterfaceScript::ApplySelectionRules(const std::string&) {}

}  // namespace wk::game
