/*
 * Draws one atlas sprite over the widget's rectangle as a single quad, a partly filled quad or
 * nine slices. Fill looks the sprite up by name on each call, so a changed name or atlas takes
 * effect at the next draw. Sprite rectangles are in atlas pixels with y down, while the widget and
 * texture coordinates have y up, so the sprite's bottom edge pairs with the rectangle's lower
 * corner.
 */
#include "engine/ui/UiSprite.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

namespace wk {

void UiSprite::SetSprite(const std::string& name) { spriteName_ = name; }

void UiSprite::MakePixelPerfect() {
    // The size stays as it is when there is no atlas or it lacks the sprite.
    if (const UiAtlas* a = UiSystem::Of(engine()).atlas(); a && a->Has(spriteName_)) size = a->SizeOf(spriteName_);
}

void UiSprite::Fill(UiDrawContext& ctx) {
    if (spriteName_.empty()) return;
    const UiAtlas* atlas = ctx.system.atlas();
    const UiSpriteRect* r = atlas ? atlas->Find(spriteName_) : nullptr;
    if (!r) {
        ctx.system.ReportMissingSprite(spriteName_, "object " + object().name);
        return;
    }
    const auto& tex = ctx.system.AtlasTexture();
    float aw = static_cast<float>(atlas->image.width), ah = static_cast<float>(atlas->image.height);
    // Atlas pixel to texture coordinate (v up from the bottom row).
    auto U = [&](float px) { return px / aw; };
    auto V = [&](float py) { return 1.0f - py / ah; };
    Vec2 mn = LocalMin(), mx = LocalMax();
    Color c = DrawColor();

    bool sliced = type == Type::Sliced || (type == Type::Auto && r->Sliced());
    if (type == Type::Filled) {
        // Rectangle and texture are cut at the same fraction from the left, so the image is
        // cropped and not squeezed. At 0.25, a widget 200 units wide shows 50.
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        ctx.Rect(tex, mn, {mn.x + (mx.x - mn.x) * f, mx.y}, {U(r->x), V(r->y + r->height)},
                 {U(r->x + r->width * f), V(r->y)}, c);
        return;
    }
    if (!sliced) {
        ctx.Rect(tex, mn, mx, {U(r->x), V(r->y + r->height)}, {U(r->x + r->width), V(r->y)}, c);
        return;
    }
    // Nine slices: border widths in units, shrunk together when the widget is too small.
    float ppu = atlas->pixelsPerUnit;
    float bl = r->left / ppu, br = r->right / ppu, bt = r->top / ppu, bb = r->bottom / ppu;
    float w = mx.x - mn.x, h = mx.y - mn.y;
    // Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15 each, leaving no middle. The
    // second test prevents a division by zero.
    if (bl + br > w && bl + br > 0) {
        float s = w / (bl + br);
        bl *= s;
        br *= s;
    }
    if (bt + bb > h && bt + bb > 0) {
        float s = h / (bt + bb);
        bt *= s;
        bb *= s;
    }
    // Four cuts along each axis bound three columns and three rows, from left to right and from
    // bottom to top.
    float xs[4] = {mn.x, mn.x + bl, mx.x - br, mx.x};
    float ys[4] = {mn.y, mn.y + bb, mx.y - bt, mx.y};
    // The stretched middle samples half a pixel inside its own part of the
    // sprite, so that filtering does not smear the border across it.
    float hl = r->left > 0 ? 0.5f : 0, hr = r->right > 0 ? 0.5f : 0;
    float ht = r->top > 0 ? 0.5f : 0, hb = r->bottom > 0 ? 0.5f : 0;
    float cu[3][2] = {{U(r->x), U(r->x + r->left)},
                      {U(r->x + r->left + hl), U(r->x + r->width - r->right - hr)},
                      {U(r->x + r->width - r->right), U(r->x + r->width)}};
    // The rows run from bottom to top to match ys.
    float cv[3][2] = {{V(r->y + r->height), V(r->y + r->height - r->bottom)},
                      {V(r->y + r->height - r->bottom - hb), V(r->y + r->top + ht)},
                      {V(r->y + r->top), V(r->y)}};
    // Corners keep their border size, edges stretch along one axis and the middle along both.
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix)
            ctx.Rect(tex, {xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {cu[ix][0], cv[iy][0]}, {cu[ix][1], cv[iy][1]}, c);
}

}  // namespace wk
