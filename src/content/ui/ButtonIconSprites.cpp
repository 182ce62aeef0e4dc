// Round icon buttons of the menus and the pause screen, and the touch controls.
#include <cmath>
#include <string>

#include "content/ui/AtlasPainter.h"
#include "content/ui/InterfaceFonts.h"
#include "content/ui/PaintStyle.h"

namespace wk::content {

using namespace shape;
namespace pal = palette;

namespace {

// Glyphs are drawn around the origin for an 88-unit button and scaled to the size asked for. At
// 128 the factor is about 1.45, so the 2.5 outline grows to about 3.6 and keeps its proportion.
void RoundButton(UiAtlasBuilder& atlas, const std::string& name, Color top, Color bottom, const Shape& glyph,
                 float size = 88) {
    Canvas c({size, size}, kAtlasDensity);
    // At 88 the radius is about 36 in a half-width of 44, which leaves a margin round the disc.
    float r = size * 0.41f;
    Shape disc = Circle({0, 1}, r);
    Sticker(c, disc, top, bottom, r, -r);
    float k = size / 88.0f;
    Shape g = Scale(glyph, {0, 0}, k);
    // The grown ink shape goes first; painted after the white one it would cover it.
    c.Fill(Grow(g, 2.5f * k), pal::kInk);
    c.Fill(g, pal::kWhite);
    AddSprite(atlas, name, c);
}

// Each tooth spans 10 to 20 from the centre, so it overlaps the disc of radius 14 and joins it.
// The hole is cut last, from the whole union.
Shape Gear() {
    std::vector<Shape> teeth{Circle({0, 0}, 14)};
    for (int i = 0; i < 8; ++i) teeth.push_back(Rotate(Box({0, 15}, {4, 5}, 1.5f), {0, 0}, 45.0f * i));
    return Subtract(Union(teeth), Circle({0, 0}, 6));
}

Shape Retry() {
    Shape arc = Arc({0, 0}, 15, 3.5f, 50, 330);
    // The arrowhead sits at the arc's 50 degree end, about (9.6, 11.5). The radius 15 and the
    // angle 50 repeat the arc's values and must change with them.
    Vec2 end{15 * std::cos(50 * kDeg2Rad), 15 * std::sin(50 * kDeg2Rad)};
    Shape head = Polygon({end + Vec2{-9, 3}, end + Vec2{7, 7}, end + Vec2{5, -9}});
    return Union(arc, head);
}

Shape House() {
    // The walls reach up to y 4 and the roof starts at 2, so the two overlap without a seam.
    return Union(Polygon({{-20, 2}, {0, 20}, {20, 2}}), Subtract(Box({0, -8}, {13, 12}, 2), Box({0, -13}, {4.5f, 7}, 1)));
}

Shape Corners() {
    // Box takes a centre and half sizes, so both bars meet in the corner at (-20, 19). Quarter
    // turns make the other three.
    Shape one = Union(Box({-12, 16}, {8, 3}, 1.5f), Box({-17, 11}, {3, 8}, 1.5f));
    std::vector<Shape> all;
    for (int i = 0; i < 4; ++i) all.push_back(Rotate(one, {0, 0}, 90.0f * i));
    return Union(all);
}

Shape Podium() {
    // All three steps stand on y -16, with tops at 0, 10 and -6.
    return Union({Box({-13, -8}, {6, 8}, 1.5f), Box({0, -3}, {6, 13}, 1.5f), Box({13, -11}, {6, 5}, 1.5f)});
}

Shape SmallCup() {
    // The circle reaches y 19; the half-plane, negative below 16, cuts it flat for the rim. One
    // handle is drawn and mirrored.
    return Union({Intersect(Circle({0, 6}, 13), [](Vec2 p) { return p.y - 16; }), MirrorX(Arc({13, 8}, 5, 2, -100, 100)),
                  Box({0, -10}, {2.5f, 5}, 1), Box({0, -16}, {10, 3}, 1.5f)});
}

void TouchControls(UiAtlasBuilder& atlas) {
    {  // Joystick ring and knob.
        Canvas c({200, 200}, kAtlasDensity);
        Shape ring = Circle({0, 0}, 90);
        // Both fills are translucent, so this dark one also tints the ring painted over it.
        c.Fill(Grow(ring, 3), Hex(0x23264A, 0.45f));
        c.Fill(ring, Hex(0xFFFFFF, 0.18f));
        c.Stroke(Circle({0, 0}, 84), 3, Hex(0xFFFFFF, 0.5f));
        for (int i = 0; i < 4; ++i)
            c.Fill(Rotate(Polygon({{-9, 66}, {9, 66}, {0, 78}}), {0, 0}, 90.0f * i), Hex(0xFFFFFF, 0.6f));
        AddSprite(atlas, "JoystickBase", c);
        Canvas k({96, 96}, kAtlasDensity);
        Sticker(k, Circle({0, 1}, 38), pal::kWhite, pal::kGrey, 38, -38);
        // The gradient runs opposite to the knob's own, which makes the middle look hollow.
        k.Fill(Circle({0, 1}, 24), Paint::Vertical(pal::kGrey, pal::kWhite, 24, -24));
        AddSprite(atlas, "JoystickKnob", k);
    }
    RoundButton(atlas, "FireBtn", pal::kRed, pal::kRedDark, Star({0, 0}, 24, 11, 8, 90), 128);
    RoundButton(atlas, "ItemFireBtn", pal::kOrange, pal::kOrangeDark, Text(DisplayFace(), "?", 40, {0, 0}, kAtlasDensity), 128);
    RoundButton(atlas, "AccelerateBtn", pal::kGreen, pal::kGreenDark,
                Union(Polygon({{-20, 0}, {0, 22}, {20, 0}}), Box({0, -8}, {8, 12}, 2)), 128);
}

}  // namespace

void PaintButtonIconSprites(UiAtlasBuilder& atlas) {
    RoundButton(atlas, "PauseBtn", pal::kBlue, pal::kBlueDark, Union(Box({-8, 0}, {4.5f, 15}, 2), Box({8, 0}, {4.5f, 15}, 2)));
    RoundButton(atlas, "PlayBtn", pal::kGreen, pal::kGreenDark, Polygon({{-10, 17}, {-10, -17}, {18, 0}}));
    RoundButton(atlas, "RetryBtn", pal::kOrange, pal::kOrangeDark, Retry());
    RoundButton(atlas, "HomeBtn", pal::kPurple, pal::kPurpleDark, House());
    // The shaft starts at x -6, inside the head that ends at -2. NextBtn uses the same shapes with
    // x negated, so the two should change together.
    RoundButton(atlas, "BackBtn", pal::kRed, pal::kRedDark, Union(Polygon({{-20, 0}, {-2, 16}, {-2, -16}}), Box({6, 0}, {12, 5}, 2)));
    RoundButton(atlas, "NextBtn", pal::kGreen, pal::kGreenDark, Union(Polygon({{20, 0}, {2, 16}, {2, -16}}), Box({-6, 0}, {12, 5}, 2)));
    RoundButton(atlas, "HelpBtn", pal::kTeal, pal::kTealDark, Text(DisplayFace(), "?", 38, {0, 0}, kAtlasDensity));
    RoundButton(atlas, "InfoBtn", pal::kBlue, pal::kPurpleDark, Union(Circle({0, 13}, 4.5f), Box({0, -5}, {4, 11}, 2)));
    RoundButton(atlas, "TrophyBtn", pal::kYellow, pal::kOrangeDark, SmallCup());
    RoundButton(atlas, "FullscreenBtn", pal::kBlue, pal::kBlueDark, Corners());
    RoundButton(atlas, "QualityBtn", pal::kPurple, pal::kPurpleDark, Union(Star({-3, 3}, 16, 6, 4, 90), Star({13, -11}, 7, 3, 4, 90)));
    RoundButton(atlas, "LeaderboardBtn", pal::kGreen, pal::kGreenDark, Podium());
    RoundButton(atlas, "SettingsBtn", pal::kGrey, pal::kGreyDark, Gear());
    TouchControls(atlas);
}

}  // namespace wk::content
