/*
 * Lays a text out through its font and emits one textured rectangle per glyph. Fill and the two
 * measuring methods all go through Layout, which keeps a single cached result, so measuring can
 * replace the layout used for drawing and the next Fill then makes it again.
 */
#include "engine/ui/UiLabel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace wk {

const TextLayout& UiLabel::Layout(UiFont& f, float pixelsPerUnit) {
    // The key holds each input of the layout, so changing a public field needs no notice. The
    // width counts only when wrapping.
    Key k{text_, font, fontSize, wrap ? size.x : 0, lineSpacing, UiFont::QuantizePixels(fontSize * pixelsPerUnit),
          alignment};
    // A new atlas generation also forces a layout, since the stored glyphs carry texture
    // coordinates into that atlas.
    if (!(k == key_) || layout_.generation != f.atlas().generation()) {
        TextStyle style{fontSize, k.maxWidth, alignment, lineSpacing};
        layout_ = f.Layout(text_, style, pixelsPerUnit);
        key_ = k;
    }
    return layout_;
}

Vec2 UiLabel::PrintedSize() { return Layout(UiSystem::Of(engine()).Font(font), 1.0f).size; }

int UiLabel::MissingGlyphs() { return Layout(UiSystem::Of(engine()).Font(font), 1.0f).missing; }

void UiLabel::Fill(UiDrawContext& ctx) {
    if (text_.empty()) return;
    UiFont& f = ctx.system.Font(font);
    const TextLayout* lay = &Layout(f, ctx.pixelsPerUnit);
    // Shrinking: scale the block down to the rectangle, laid out again at its shown size.
    float shrink = 1;
    // A 400 by 50 text in a 200 by 40 rectangle gives min(1, 0.5, 0.8) = 0.5; the 1 prevents
    // enlarging.
    if (shrinkToFit && lay->size.x > 0 && lay->size.y > 0)
        shrink = std::min({1.0f, size.x / lay->size.x, size.y / lay->size.y});
    float ppu = ctx.pixelsPerUnit;
    if (shrink < 1) {
        ppu *= shrink;
        lay = &Layout(f, ppu);
    }
    const auto& tex = ctx.system.FontTexture(f);
    Vec2 mn = LocalMin(), mx = LocalMax();
    Vec2 block = lay->size * shrink;
    float left = alignment == TextAlign::Left     ? mn.x
                 : alignment == TextAlign::Center ? (mn.x + mx.x - block.x) * 0.5f
                                                  : mx.x - block.x;
    // This is the upper edge of the centred block, as y points up.
    float top = (mn.y + mx.y + block.y) * 0.5f;

    auto emit = [&](Vec2 offset, Color c) {
        for (const PlacedGlyph& g : lay->glyphs)
            ctx.Rect(tex, {left + g.x0 * shrink + offset.x, top + g.y0 * shrink + offset.y},
                     {left + g.x1 * shrink + offset.x, top + g.y1 * shrink + offset.y}, {g.u0, 1 - g.v1},
                     {g.u1, 1 - g.v0}, c);
    };
    // The effect fades together with the label.
    Color ec = {effectColor.r, effectColor.g, effectColor.b, effectColor.a * tint.a};
    if (effect == Effect::Shadow) {
        emit({effectDistance.x, -effectDistance.y}, ec);
    } else if (effect == Effect::Outline) {
        float d = std::max(effectDistance.x, effectDistance.y);
        // The diagonals use 0.7, about one over the square root of two, so all eight copies lie
        // nearly equally far out.
        static const Vec2 kDirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (Vec2 dir : kDirs) emit(dir * d, ec);
    }
    emit({0, 0}, DrawColor());
}

}  // namespace wk
