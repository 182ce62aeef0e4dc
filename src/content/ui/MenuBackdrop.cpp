/*
 * Paints a 640 by 360 landscape once and hands out the same texture from then on. The layers go
 * down from back to front on one canvas: sky, sun and clouds, three bands of hills, the road with
 * its stripes, then the trees. Each covers what lies behind it, so their order matters. The
 * finished canvas is copied pixel by pixel into the texture.
 */
#include "content/ui/MenuBackdrop.h"

#include <algorithm>
#include <cmath>

#include "content/ui/Paint.h"
#include "content/ui/PaintStyle.h"
#include "engine/render/Texture.h"

namespace wk::content {

using namespace shape;

namespace {

// Land below a rolling line y = base + sum of waves.
Shape Hills(float base, float a1, float f1, float p1, float a2, float f2) {
    // The height above the line, not the true distance to it. The steepest hills here slope by at
    // most 0.6, which overstates the distance by a factor of about 1.17, within the slack
    // Canvas::Cover allows.
    return [=](Vec2 p) { return p.y - (base + a1 * std::sin(p.x * f1 + p1) + a2 * std::sin(p.x * f2)); };
}

Shape Cloud(Vec2 c, float s) {
    return Union({Circle(c + Vec2{-16 * s, 0}, 12 * s), Circle(c + Vec2{0, 6 * s}, 16 * s),
                  Circle(c + Vec2{18 * s, 0}, 11 * s), Box(c + Vec2{0, -6 * s}, {26 * s, 7 * s}, 7 * s)});
}

std::shared_ptr<Texture> PaintBackdrop() {
    const Vec2 size{640, 360};
    Canvas c(size, 1.0f);
    Shape all = Box({0, 0}, size * 0.5f);
    c.Fill(all, Paint::Vertical(Hex(0x4FA8F0), Hex(0xBFE8FF), 180, -20));
    c.Fill(Circle({190, 110}, 70), Paint::Radial({190, 110}, 70, Hex(0xFFF3B0, 0.55f), Hex(0xFFF3B0, 0)));
    c.Fill(Circle({190, 110}, 30), Hex(0xFFF6C8));
    for (Vec2 p : {Vec2{-220, 120}, Vec2{-40, 140}, Vec2{80, 95}, Vec2{260, 150}})
        c.Fill(Cloud(p, p.y > 120 ? 1.2f : 0.9f), Hex(0xFFFFFF, 0.92f));
    c.Fill(Hills(-10, 26, 0.011f, 0.5f, 10, 0.031f), Paint::Vertical(Hex(0x8FD48A), Hex(0x6CC070), 30, -60));
    c.Fill(Hills(-55, 22, 0.008f, 2.0f, 9, 0.023f), Paint::Vertical(Hex(0x5DBB5F), Hex(0x3E9E4E), -20, -110));
    // The road: from the front edge, bending towards a point on the far hills.
    Shape road = [](Vec2 p) {
        // t runs from 0 at the lower edge, y = -180, to 1 at the far end, y = -30. The half width
        // shrinks from 126 to 6 on the way, and the last term of the result cuts the road off
        // above y = -30.
        float t = std::clamp((p.y + 180) / 150, 0.0f, 1.0f);
        float centre = -40 + 110 * std::sin(t * 2.6f) * (1 - t * 0.6f);
        float half = 120 * (1 - t) + 6;
        return std::max(std::abs(p.x - centre) - half, p.y + 30);
    };
    c.Fill(Hills(-100, 18, 0.01f, 4.0f, 7, 0.04f), Paint::Vertical(Hex(0x43A84A), Hex(0x2E8A3C), -70, -180));
    c.Fill(road, Paint::Vertical(Hex(0x8A8FA6), Hex(0x5E6278), -30, -180));
    Shape stripe = [road](Vec2 p) {
        float t = std::clamp((p.y + 180) / 150, 0.0f, 1.0f);
        // The same curve as in the road; change both together or the stripe leaves the middle.
        float centre = -40 + 110 * std::sin(t * 2.6f) * (1 - t * 0.6f);
        // Negative for half of each 24-unit period, which is the painted dash. The factor shortens
        // the dashes with distance: a period takes about 28 units of height near y = -105 and
        // about 13 near y = -30.
        float dash = std::fmod(std::abs(p.y + 400) * (1.6f - t), 24.0f) - 12;
        return std::max({std::abs(p.x - centre) - 5 * (1 - t) - 1, dash, road(p)});
    };
    c.Fill(stripe, Hex(0xFFFFFF, 0.85f));
    for (float x : {-300.0f, -250.0f, 240.0f, 300.0f}) {
        c.Fill(Box({x, -62}, {4, 14}, 2), Hex(0x7A4E2C));
        c.Fill(Circle({x, -42}, 16), Hex(0x2F8F3F));
    }
    const UiBitmap bmp = c.ToBitmap();
    auto tex = std::make_shared<Texture>(bmp.width, bmp.height);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) tex->SetPixel(x, y, bmp.Get(x, y));
    tex->name = "MenuBackdrop";
    tex->wrapMode = TextureWrap::Clamp;
    tex->Apply();
    return tex;
}

}  // namespace

std::shared_ptr<Texture> MenuBackdropTexture() {
    // Painted on the first call and kept until the program ends. Callers share one object, so a
    // change made to it shows everywhere.
    static std::shared_ptr<Texture> texture = PaintBackdrop();
    return texture;
}

}  // namespace wk::content
