#include "game/ui/Options.h"

namespace wk::game {

int Options::setVisualsCalls = 0;
int Options::fullScreenToggles = 0;

void Options::SetVisuals() { ++setVisualsCalls; }
void Options::ToggleFullScreen() { ++fullScreenToggles; }

}  // namespace wk::game
