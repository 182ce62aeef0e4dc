/*
 * Readies one engine's interface step by step: fonts, atlas, templates, texts. An exception from
 * reading the texts is caught here and becomes the false result, while one from an earlier step
 * passes to the caller.
 */
#include "content/ui/InterfaceSetup.h"

#include <stdexcept>

#include "content/GameContent.h"
#include "content/StartupClock.h"
#include "content/ui/AtlasPainter.h"
#include "content/ui/InterfaceFonts.h"
#include "content/ui/InterfaceTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DicEntry.h"
#include "game/ui/LocalizationText.h"

namespace wk::content {

bool SetUpInterface(Engine& anEngine) {
    UiSystem& system = UiSystem::Of(anEngine);
    AddInterfaceFonts(system);
    StartupStep("fonts");
    // A system that already has an atlas keeps it, so a repeated call does not ask for another.
    if (!system.atlas()) system.SetAtlas(InterfaceAtlas());
    StartupStep("interface atlas");
    RegisterInterfaceTemplates(anEngine);
    Localization& table = Localization::Of(anEngine);
    bool ok = true;
    try {
        game::LoadLocalizationText(ReadAsset("Localization.txt"), "Localization.txt", table);
    } catch (const std::exception& e) {
        Log::Error(std::string("Interface texts: ") + e.what());
        ok = false;
    }
    table.SetLanguage(kInterfaceLanguage);
    return ok;
}

}  // namespace wk::content
