#pragma once
// Readies an engine's interface: the fonts, the painted atlas, the
// interface templates and the localization table from
// assets/Localization.txt in "English (US)".
namespace wk {
class Engine;
}

namespace wk::content {

inline constexpr const char* kInterfaceLanguage = "English (US)";

// False (with the reader's message logged as an error) when the texts
// cannot be read; fonts and atlas are set up in any case.
bool SetUpInterface(Engine& anEngine);

}  // namespace wk::content
