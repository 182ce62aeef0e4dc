#pragma once
// Base of everything an interface root draws. A widget is a rectangle of
// `size` canvas units around its object's position, placed by `pivot`
// ((0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right), drawn in the
// order of its panel's depth, then its own depth, then the tree. Its
// alpha (colour alpha) multiplies into every widget below it; `tint` is a
// second colour factor that buttons use for hover and press.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace wk {

class UiWidget : public Behaviour {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    int depth = 0;
    Color color = Color::White();
    Color tint = Color::White();

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Own alpha times the alpha of every widget above it.
    float FinalAlpha() const;
    // Sprite dimensions in canvas units (whole numbers in layouts).
    void SetDimensions(float width, float height) { size = {width, height}; }
    float width() const { return size.x; }
    float height() const { return size.y; }

    // The rectangle in the widget's own space.
    Vec2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
    Vec2 LocalMax() const { return {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }

    // Emits this widget's quads (nothing for a bare container).
    virtual void Fill(UiDrawContext& ctx) {}
    // The colour quads are drawn in: colour times tint, alpha left to the context.
    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, tint.a}; }
};

// A group of widgets with its own draw depth: everything below a panel is
// drawn in the order of the panel's depth first.
class UiPanel : public UiWidget {};

}  // namespace wk
