/*
 * Registers builder functions under resource paths, so that game code can ask for interface
 * objects by path. The fade and the tip are put together here in code; the trophy popup, medal
 * entry and branding button come from named parts of the layout files in the assets folder. The
 * builders capture nothing and work on the engine they are given.
 */
#include "content/ui/InterfaceTemplates.h"

#include "content/GameContent.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Loader.h"
#include "game/data/UtilityBehaviours.h"
#include "game/portal/BrandingButtonJovarra.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/MedalsOverviewPanel.h"
#include "game/ui/UiLayout.h"
#include "game/ui/FadeScript.h"
#include "game/ui/Tip.h"

namespace wk::content {

void RegisterInterfaceTemplates(Engine& anEngine) {
    anEngine.resources().RegisterTemplate(game::FadeScript::kTemplate, [](Engine& e) {
        Object* fade = e.CreateObject("Fade");
        fade->layer = Layers::Interface;
        auto* sprite = fade->AddComponent<UiSprite>();
        sprite->SetSprite("White");
        // Wider and taller than the visible canvas of any window.
        sprite->size = {6000, 6000};
        // Alpha zero: a new fade covers the screen without showing.
        sprite->color = {0, 0, 0, 0};
        auto* tween = fade->AddComponent<TweenColor>();
        // Both ends start at the sprite's transparent colour, so the tween changes nothing until
        // other ends are set.
        tween->from = tween->to = sprite->color;
        fade->AddComponent<game::Destroy>();
        return fade;
    });
    anEngine.resources().RegisterTemplate(game::InterfaceScript::kTrophyTemplate, [](Engine& e) {
        // The last argument names one part of the panel's layout file; renaming that part there
        // needs the same change here.
        return game::UiLayout::BuildFile(e, AssetsDir() + "/ui/TrophiesPanel.txt", nullptr, "TrophyPopup");
    });
    anEngine.resources().RegisterTemplate(game::MedalsOverviewPanel::kEntryTemplate, [](Engine& e) {
        return game::UiLayout::BuildFile(e, AssetsDir() + "/ui/AchievementsPanel.txt", nullptr, "MedalEntry");
    });
    anEngine.resources().RegisterTemplate(
        game::Loader::ResourcePath("Shared", "Prefabs/", game::BrandingButtonJovarra::kTemplate), [](Engine& e) {
            return game::UiLayout::BuildFile(e, AssetsDir() + "/ui/MenuPanel.txt", nullptr, "BrandingJovarra");
        });
    anEngine.resources().RegisterTemplate(game::Tip::kTemplate, [](Engine& e) {
        Object* tip = e.CreateObject("Tip");
        tip->layer = Layers::Interface;
        tip->AddComponent<UiWidget>()->depth = 500;
        Object* box = e.CreateObject("Content", tip);
        box->layer = Layers::Interface;
        auto* back = box->AddComponent<UiSprite>();
        back->SetSprite("PanelDark");
        back->depth = 500;
        Object* text = e.CreateObject("Text", box);
        text->layer = Layers::Interface;
        auto* label = text->AddComponent<UiLabel>();
        label->fontSize = 26;
        // One above the backing's 500, so the text is drawn over its panel.
        label->depth = 501;
        // Added last, when the Content and Text objects it belongs with already exist.
        tip->AddComponent<game::Tip>();
        return tip;
    });
}

}  // namespace wk::content
