#pragma once
// The hit box of an interface object: a rectangle in the object's own space.
// With `fitWidget` set it follows the rectangle of the object's widget.
// Only enabled colliders on active objects take pointer hits, so disabling
// the collider switches a button off.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {

class UiCollider : public Behaviour {
public:
    bool fitWidget = true;
    Vec2 center{0, 0};
    Vec2 size{100, 100};

    // The box in the object's own space (the widget's rectangle when fitted).
    void Box(Vec2& min, Vec2& max) const;
};

}  // namespace wk
