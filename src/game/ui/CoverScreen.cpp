/*
 * Resizes the widget each late update from the size recorded in Awake, not from its current size,
 * so the scaling does not build up from frame to frame.
 */
#include "game/ui/CoverScreen.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"

namespace wk::game {

void CoverScreen::Awake() {
    if (auto* w = object().GetComponent<UiWidget>()) pDesign = w->size;
}

void CoverScreen::LateUpdate() {
    auto* w = object().GetComponent<UiWidget>();
    UiRoot* root = nullptr;
    for (Transform* t = &transform(); t && !root; t = t->Parent()) root = t->object().GetComponent<UiRoot>();
    if (!w || !root || pDesign.x <= 0 || pDesign.y <= 0) return;
    const Vec2 visible = root->mapping().visibleSize;
    // The larger ratio covers both axes: a 1280x720 design on a 1280x960 canvas gives max(1, 1.33)
    // and a size of about 1707x960.
    const float scale = std::max(visible.x / pDesign.x, visible.y / pDesign.y);
    w->size = {pDesign.x * scale, pDesign.y * scale};
}

}  // namespace wk::game
