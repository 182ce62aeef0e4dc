#pragma once
// Opening web links: in the hosting page when a portal build asks for it,
// else with the platform's opener.
#include <string>

namespace wk::game {

// The hosting page's script that opens `anAddress` in a new tab; quotes
// and backslashes in the address cannot end its string.
std::string WindowOpenScript(const std::string& anAddress);
// On Windows and macOS with the brandings that host the game in a page,
// the page evaluates the script; everywhere else the platform opens the address.
void OpenWebAddress(const std::string& anAddress, bool aPageBranding);

}  // namespace wk::game
