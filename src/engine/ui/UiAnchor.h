#pragma once
// Places its object at a point of the visible canvas (a corner, an edge's
// middle or the centre) plus an offset, so that it stays at that edge on
// windows of any aspect. The root applies it each frame before drawing.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {

class UiAnchor : public Behaviour {
public:
    // In 0..1 of the visible canvas: (0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right.
    Vec2 point{0.5f, 0.5f};
    Vec2 offset;
};

}  // namespace wk
