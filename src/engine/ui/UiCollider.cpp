/*
 * Gives the hit rectangle from the widget when fitWidget finds one, and otherwise from center and
 * size, center being its middle.
 */
#include "engine/ui/UiCollider.h"

#include "engine/core/Object.h"
#include "engine/ui/UiWidget.h"

namespace wk {

void UiCollider::Box(Vec2& min, Vec2& max) const {
    if (fitWidget)
        if (const auto* w = object().GetComponent<UiWidget>()) {
            min = w->LocalMin();
            max = w->LocalMax();
            return;
        }
    min = center - size * 0.5f;
    max = center + size * 0.5f;
}

}  // namespace wk
