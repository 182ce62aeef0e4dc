#pragma once
// Opening web links: in the hosting page when a portal build asks for it,
// else with the platform's opener.
#include <string>

namespace wk::game {

// The hosting page's script that opens `anAddress` in a new tab; quotes
// and backslashes in the address cannot end its string.
std::string WindowOpenScript(const std::string& anAddress);
// With the brandings that host the game in a page, where the platform says
// the page opens links (a web page; the Windows and macOS players), the page
// evaluates the script for the address with its scheme; everywhere else the
// platform opens the address.
void OpenWebAddress(const std::string& anAddress, bool aPageBranding);

}  // namespace wk::game
