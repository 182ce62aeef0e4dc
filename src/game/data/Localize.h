#pragma once
#include <string>

namespace wk::game {

// The text of a localization key in the interface language; the key itself when it has none.
std::string Localize(const std::string& aKey);
// A flat interface sound by name through the audio manager, when there is one.
void PlayInterfaceSound(const std::string& aName);

}  // namespace wk::game
