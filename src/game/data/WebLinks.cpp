#include "game/data/WebLinks.h"

#include "engine/core/Platform.h"

namespace wk::game {

std::string WindowOpenScript(const std::string& anAddress) {
    std::string quoted;
    for (char c : anAddress) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "window.open(\"" + quoted + "\", \"_blank\")";
}

void OpenWebAddress(const std::string& anAddress, bool aPageBranding) {
#if defined(_WIN32) || defined(__APPLE__)
    if (aPageBranding) {
        Platform::EvalInHostPage(WindowOpenScript(anAddress));
        return;
    }
#else
    (void)aPageBranding;
#endif
    Platform::OpenURL(anAddress);
}

}  // namespace wk::game
