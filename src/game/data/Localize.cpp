#include "game/data/Localize.h"

namespace wk::game {

std::string Localize(const std::string& aKey) { return aKey; }

void PlayInterfaceSound(const std::string&) {}

}  // namespace wk::game
