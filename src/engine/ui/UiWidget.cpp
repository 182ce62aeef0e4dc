/*
 * Multiplies a widget's alpha by that of each ancestor widget, stepping over objects without one.
 */
#include "engine/ui/UiWidget.h"

#include "engine/core/Object.h"

namespace wk {

float UiWidget::FinalAlpha() const {
    float a = color.a;
    for (Object* o = object().Parent(); o; o = o->Parent())
        if (auto* w = o->GetComponent<UiWidget>()) a *= w->color.a;
    return a;
}

}  // namespace wk
