/*
 * Keeps the interface language in a file-level string and passes a change on to the active
 * engine's Localization table when both exist. A language set before that is remembered here but
 * not sent later.
 */
#include "game/data/Languages.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "game/data/Data.h"

namespace wk::game {
namespace {
std::string gLanguage = Languages::kLanguage;
}

void Languages::Init() {
    Log::Message("Languages: Branding is: " + Data::branding);
    SetInterfaceLanguage(kLanguage);
}

void Languages::SetInterfaceLanguage(const std::string& aLanguage) {
    gLanguage = aLanguage;
    if (!Engine::HasActive()) return;
    if (auto* table = Engine::Active().Get<Localization>()) table->SetLanguage(aLanguage);
}
const std::string& Languages::InterfaceLanguage() { return gLanguage; }

}  // namespace wk::game
