#pragma once
// The interface language.
#include <string>

namespace wk::game {

class Languages {
public:
    static constexpr const char* kLanguage = "English (US)";
    // Logs the branding and sets the interface language.
    static void Init();
    static void SetInterfaceLanguage(const std::string& aLanguage);
    static const std::string& InterfaceLanguage();
};

}  // namespace wk::game
