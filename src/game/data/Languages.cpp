#include "game/data/Languages.h"

#include "engine/core/Log.h"
#include "game/data/Data.h"

namespace wk::game {
namespace {
std::string gLanguage = Languages::kLanguage;
}

void Languages::Init() {
    Log::Message("Languages: Branding is: " + Data::branding);
    SetInterfaceLanguage(kLanguage);
}

void Languages::SetInterfaceLanguage(const std::string& aLanguage) { gLanguage = aLanguage; }
const std::string& Languages::InterfaceLanguage() { return gLanguage; }

}  // namespace wk::game
