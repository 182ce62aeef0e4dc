/*
 * Opens a web address either by a script run in the hosting page or through the platform.
 */
#include "game/data/WebLinks.h"

#include "engine/core/Platform.h"

namespace wk::game {

std::string WindowOpenScript(const std::string& anAddress) {
    std::string quoted;
    for (char c : anAddress) {
        // The address a"b is written as a\"b, so the quote stays inside the script's string.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "window.open(\"" + quoted + "\", \"_blank\")";
}

void OpenWebAddress(const std::string& anAddress, bool aPageBranding) {
    if (aPageBranding && Platform::HostPageOpensLinks()) {
        const std::string address = Platform::WebAddress(anAddress);
        // An empty result opens nothing; the platform's opener is not tried instead.
        if (!address.empty()) Platform::EvalInHostPage(WindowOpenScript(address));
        return;
    }
    Platform::OpenURL(anAddress);
}

}  // namespace wk::game
