/*
 * Swaps a branding button's own look for a loaded badge. The work happens in OnEnable, guarded by
 * the branding check and by pDone, so later enables of the same component return at once.
 */
#include "game/portal/BrandingButtonJovarra.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiAnchor.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiLocalize.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"

namespace wk::game {

void BrandingButtonJovarra::OnEnable() {
    if (pDone || Data::branding != "Jovarra") return;
    // Set before the template is loaded, so a missing template is logged once and not tried again
    // on the next enable.
    pDone = true;
    if (auto* l = object().GetComponentInChildren<UiLocalize>()) l->SetEnabled(false);
    if (auto* s = object().GetComponent<UiSprite>()) {
        s->SetSprite("Empty");
        s->depth = -999;
    }
    if (auto* c = object().GetComponent<UiCollider>()) c->SetEnabled(false);
    Object* badge = Loader::LoadSceneObject("Shared", kTemplate);
    if (!badge) {
        Log::Error(std::string("BrandingButtonJovarra: no template ") + kTemplate);
        return;
    }
    const auto* anchor = object().GetComponent<UiAnchor>();
    // The badge goes to the opposite side of the anchor offset: an offset of -40 puts it at x =
    // 51, while a zero or positive offset, or no anchor, puts it at -51.
    const bool leftOfAnchor = anchor && anchor->offset.x < 0;
    badge->SetParent(&object(), false);
    badge->transform().localPosition = {leftOfAnchor ? 51.0f : -51.0f, 0, 0};
    badge->transform().localScale = {1, 1, 1};
    // Has to follow SetParent, since the badge's buttons are found only once it hangs below this
    // object.
    for (UiButton* b : object().GetComponentsInChildren<UiButton>(true)) {
        b->target.reset();
        b->targetName = "Interface";
    }
}

}  // namespace wk::game
