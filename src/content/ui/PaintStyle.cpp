/*
 * Paints shapes in layers from back to front. Grown copies of a shape give the shadow and the ink,
 * then the shape's own fill covers their middle and leaves a rim as wide as the outline. Part
 * reuses Sticker without the shadow and DropShadow gives that shadow alone, so an icon of many
 * parts can lay one under all of them before the first part is painted.
 */
#include "content/ui/PaintStyle.h"

#include <cmath>

namespace wk::content {

void Sticker(Canvas& c, const Shape& s, Color top, Color bottom, float y0, float y1, StickerStyle style) {
    using namespace shape;
    if (style.shadow) c.Shadow(Grow(s, style.outline), {0, -style.outline * 0.9f}, 2.5f, palette::kShadow);
    if (style.outline > 0) c.Fill(Grow(s, style.outline), palette::kInk);
    c.Fill(s, Paint::Vertical(top, bottom, y0, y1));
    if (style.gloss) {
        // A soft highlight inside the upper third of the shape.
        float h = y0 - y1;
        // The gloss is the shape shrunk by 6 % of its height (at least 1.5 units) and cut to the
        // points above y0 - 0.42 h. For y0 = 40 and y1 = -30, h is 70: it shrinks by 4.2 and ends
        // at y = 10.6.
        Shape upper = Intersect(Grow(s, -std::max(1.5f, h * 0.06f)), [=](Vec2 p) { return (y0 - h * 0.42f) - p.y; });
        c.Fill(upper, Hex(0xFFFFFF, 0.28f));
    }
}

void Part(Canvas& c, const Shape& s, Color top, Color bottom, float y0, float y1, float outline, bool gloss) {
    Sticker(c, s, top, bottom, y0, y1, {outline, gloss, false});
}

void DropShadow(Canvas& c, const Shape& silhouette, float outline) {
    c.Shadow(shape::Grow(silhouette, outline), {0, -outline * 0.9f}, 2.5f, palette::kShadow);
}

void Flat(Canvas& c, const Shape& s, Color fill, float outline) {
    if (outline > 0) c.Fill(shape::Grow(s, outline), palette::kInk);
    c.Fill(s, fill);
}

void AddSprite(UiAtlasBuilder& atlas, const std::string& name, const Canvas& c, float border) {
    UiBitmap b = c.ToBitmap();
    if (border > 0) {
        int px = static_cast<int>(std::lround(border * c.pixelsPerUnit()));
        atlas.Add(name, std::move(b), {px, px, px, px});
    } else {
        atlas.Add(name, std::move(b));
    }
}

}  // namespace wk::content
