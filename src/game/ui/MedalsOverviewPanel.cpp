/*
 * Fills the overview in two passes of one coroutine. The first builds the ten entries without a
 * pause, their icons black; the second revisits them by name, one per step, and colours those the
 * medals manager reports as obtained. Enabling the panel clears the previous entries and starts
 * the coroutine.
 */
#include "game/ui/MedalsOverviewPanel.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiWidget.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Localize.h"
#include "game/data/Scripts.h"
#include "game/race/MedalsManager.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/MenuHelpers.h"

namespace wk::game {

namespace {
// Keeps the widget's own alpha, so tinting does not undo a fade; a null object or one without a
// widget is passed over.
void Tint(Object* anObject, Color aColor) {
    if (auto* w = anObject ? anObject->GetComponent<UiWidget>() : nullptr) w->color = {aColor.r, aColor.g, aColor.b, w->color.a};
}
}  // namespace

void MedalsOverviewPanel::OnMedalsPanel() {
    object().SetActive(true);
    Engine& e = engine();
    // Gathered first, because destroying at once would change the list being walked. Removal is
    // immediate since the new entries reuse the old names, and the later search must not find an
    // old one.
    std::vector<Object*> old;
    for (const auto& o : e.Objects())
        if (o->CompareTag(kEntryTag)) old.push_back(o.get());
    for (Object* o : old) e.DestroyImmediate(o);
    StartCoroutine(MedalsOverviewSequence());
}

Routine MedalsOverviewPanel::MedalsOverviewSequence() {
    Engine& e = engine();
    Object* parent = trophiesOverview ? trophiesOverview.get() : &object();
    for (int n = 1; n <= 10; ++n) {
        Object* entry = e.resources().Instantiate(e, kEntryTemplate);
        if (!entry) {
            Log::Error(std::string("Medals overview: no template ") + kEntryTemplate);
            co_return;
        }
        entry->SetParent(parent, false);
        entry->transform().localScale = {1, 1, 1};
        // Medals 1 to 5 fill the left column, 6 to 10 the right, 80 units apart: medal 7 stands at
        // x 50, y 150 - 80 = 70.
        entry->transform().localPosition = {n <= 5 ? -375.0f : 50.0f, 150.0f - 80.0f * float((n - 1) % 5), 0};
        entry->name = "TrophyOverview" + std::to_string(n);
        entry->tag = kEntryTag;
        const std::string header = Localize("Achievement" + std::to_string(n) + "HeaderText");
        menu::SetText(entry->FindChild("Header"), header);
        menu::SetText(entry->FindChild("Header/HeaderBackground"), header);
        menu::SetText(entry->FindChild("Description"), Localize("Achievement" + std::to_string(n) + "DescriptionText"));
        menu::Show(entry->FindChild("Progress"), false);
        menu::SetSprite(entry->FindChild("Icon"), InterfaceScript::TrophyIcon(n));
        // Unknown until its turn comes.
        Tint(entry->FindChild("Icon"), Color::Black());
    }
    // Real seconds keep the reveal moving even when game time is stopped.
    co_await Wait::RealSeconds(0.1f);
    for (int n = 1; n <= 10; ++n) {
        Object* entry = parent->FindChild("TrophyOverview" + std::to_string(n));
        // Looked up after the wait, as the entry may have gone meanwhile.
        if (entry) {
            Object* icon = entry->FindChild("Icon");
            MedalsBaseManager* medals = Scripts::medalsManager.get();
            if (medals && medals->IsMedalObtained(n)) {
                PlayInterfaceSound("Interface/Trophy");
                Tint(icon, Color::White());
                menu::Show(entry->FindChild("Progress"), true);
            } else {
                Tint(icon, Color::Black());
            }
            menu::SetSprite(icon, InterfaceScript::TrophyIcon(n));
        }
        // Waits for missing entries too, so medal n has its turn after about n tenths of a second.
        co_await Wait::RealSeconds(0.1f);
    }
}

}  // namespace wk::game
