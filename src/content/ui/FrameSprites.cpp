// Frames and controls of the atlas: sliced buttons and panels, bars, the
// position numbers, countdown lights, player tags and the sound buttons.
#include <string>

#include "content/ui/AtlasPainter.h"
#include "content/ui/InterfaceFonts.h"
#include "content/ui/PaintStyle.h"

namespace wk::content {

using namespace shape;
namespace pal = palette;

namespace {

// A chunky button: a darker lip below a lit face.
void PaintButton(UiAtlasBuilder& atlas, const std::string& name, Color top, Color bottom, Color lip) {
    Canvas c({72, 72}, kAtlasDensity);
    // Canvas coordinates start at the centre with y upwards, and a box takes its centre, half size
    // and corner radius. The face spans y -24 to 30 and the base -28 to 26, so four units of lip
    // show below the face.
    Shape face = Box({0, 3}, {30, 27}, 16);
    Shape base = Box({0, -1}, {30, 27}, 16);
    c.Shadow(Grow(base, 3), {0, -3}, 2.5f, pal::kShadow);
    // Later fills cover earlier ones, so the ink goes first, then the lip, then the face; the lip
    // painted last would hide most of the face.
    c.Fill(Grow(Union(face, base), 3.5f), pal::kInk);
    c.Fill(base, lip);
    c.Fill(face, Paint::Vertical(top, bottom, 30, -24));
    // A shape is a function that is negative inside, so 17 - p.y keeps what lies above y = 17. Cut
    // with the face shrunk by 3, the gloss runs from y 17 to 27.
    c.Fill(Intersect(Grow(face, -3), [](Vec2 p) { return 17 - p.y; }), Hex(0xFFFFFF, 0.3f));
    // The slice border of 26 leaves 20 of the 72 units to stretch. Sideways the corners end 6 + 16
    // = 22 units in from the canvas edge, so they keep their form; a rounder box needs a wider
    // border.
    AddSprite(atlas, name, c, 26);
}

void PaintPanels(UiAtlasBuilder& atlas) {
    {  // The cream card most menus sit on.
        Canvas c({112, 112}, kAtlasDensity);
        Shape s = Box({0, 2}, {48, 48}, 24);
        c.Shadow(Grow(s, 4), {0, -4}, 4, pal::kShadow);
        c.Fill(Grow(s, 4), pal::kInk);
        c.Fill(s, Paint::Vertical(pal::kCream, pal::kCreamDark, 50, -46));
        c.Stroke(Grow(s, -5), 2, Hex(0xFFFFFF, 0.7f));
        AddSprite(atlas, "Panel", c, 40);
    }
    {  // Translucent backing of head-up display readouts.
        Canvas c({64, 64}, kAtlasDensity);
        Shape s = Box({0, 0}, {28, 28}, 14);
        c.Fill(s, Hex(0x1B1E3C, 0.72f));
        c.Stroke(Grow(s, -1.5f), 2.5f, Hex(0xFFFFFF, 0.35f));
        AddSprite(atlas, "PanelDark", c, 22);
    }
    {  // A title banner.
        Canvas c({96, 64}, kAtlasDensity);
        Shape s = Box({0, 2}, {42, 24}, 14);
        Sticker(c, s, pal::kOrange, pal::kRed, 26, -22);
        AddSprite(atlas, "PanelTitle", c, 28);
    }
    {  // Highlight frame around a chosen card.
        Canvas c({96, 96}, kAtlasDensity);
        // Cutting the smaller box out leaves a band 8 units wide and a clear middle for the card.
        // The ink below, grown by 2, edges the band on its outer and its inner side.
        Shape frame = Subtract(Box({0, 0}, {44, 44}, 22), Box({0, 0}, {36, 36}, 16));
        c.Shadow(frame, {0, 0}, 3, Hex(0xFFE066, 0.8f));
        c.Fill(Grow(frame, 2), pal::kInk);
        c.Fill(frame, Paint::Vertical(pal::kYellow, pal::kOrange, 44, -44));
        AddSprite(atlas, "Selector", c, 38);
    }
    {  // Bar track and its fill (drawn filled, from the left).
        Canvas track({96, 32}, kAtlasDensity);
        // Track and fill share this shape and the canvas size, so the fill lies exactly on the
        // track at their own size; change both together.
        Shape s = Box({0, 0}, {44, 12}, 12);
        track.Fill(Grow(s, 3), pal::kInk);
        track.Fill(s, Hex(0x3A3F6B));
        AddSprite(atlas, "Bar", track, 15);
        Canvas fill({96, 32}, kAtlasDensity);
        fill.Fill(s, Paint::Vertical(pal::kGreen, pal::kGreenDark, 12, -12));
        fill.Fill(Intersect(Grow(s, -2), [](Vec2 p) { return 4 - p.y; }), Hex(0xFFFFFF, 0.3f));
        AddSprite(atlas, "BarFill", fill);
    }
    {  // Flat white for fades and overlays, a white disc and a soft shadow blob.
        Canvas w({8, 8}, kAtlasDensity);
        // A constant negative distance is inside everywhere, so the white reaches the canvas edges
        // without a rim.
        w.Fill([](Vec2) { return -10.0f; }, pal::kWhite);
        AddSprite(atlas, "White", w, 2);
        Canvas d({64, 64}, kAtlasDensity);
        d.Fill(Circle({0, 0}, 30), pal::kWhite);
        AddSprite(atlas, "Circle", d);
        Canvas sh({96, 48}, kAtlasDensity);
        sh.Shadow(Ellipse({0, 0}, {34, 12}), {0, 0}, 10, Hex(0x000000, 0.45f));
        AddSprite(atlas, "Shadow", sh);
    }
}

// "FontA" + number (+ "Gold", "Silver", "Bronze"): the race positions.
void PaintNumber(UiAtlasBuilder& atlas, const std::string& text, const std::string& suffix, Color top, Color bottom) {
    const FontFace& face = DisplayFace();
    // One-character texts share one width, so going from 1 to 8 does not change the sprite's size;
    // 10 to 12 get the wider canvas.
    float width = text.size() > 1 ? 124.0f : 84.0f;
    Canvas c({width, 100}, kAtlasDensity);
    Shape digits = Text(face, text, 96, {0, 0}, kAtlasDensity, -2);
    c.Shadow(Grow(digits, 6), {0, -5}, 3, pal::kShadow);
    c.Fill(Grow(digits, 6), pal::kInk);
    c.Fill(digits, Paint::Vertical(top, bottom, 38, -38));
    c.Fill(Intersect(Grow(digits, -2.5f), [](Vec2 p) { return 8 - p.y; }), Hex(0xFFFFFF, 0.35f));
    AddSprite(atlas, "FontA" + text + suffix, c);
}

void PaintNumbers(UiAtlasBuilder& atlas) {
    for (int n = 0; n <= 12; ++n) PaintNumber(atlas, std::to_string(n), "", pal::kWhite, Hex(0xC9D6EA));
    PaintNumber(atlas, "1", "Gold", pal::kGold, pal::kGoldDark);
    PaintNumber(atlas, "2", "Silver", pal::kSilver, pal::kSilverDark);
    PaintNumber(atlas, "3", "Bronze", pal::kBronze, pal::kBronzeDark);
}

void PaintLight(UiAtlasBuilder& atlas, const std::string& name, Color lit, Color dark, bool on) {
    Canvas c({96, 96}, kAtlasDensity);
    c.Shadow(Circle({0, -2}, 42), {0, -3}, 3, pal::kShadow);
    c.Fill(Circle({0, 0}, 43), pal::kInk);
    c.Fill(Circle({0, 0}, 39), Paint::Vertical(Hex(0x5A6080), Hex(0x2B2F4F), 39, -39));
    // The glow goes on before the lens: the ink disc of radius 30 then covers its middle and
    // leaves a halo on the housing.
    if (on) c.Shadow(Circle({0, 0}, 30), {0, 0}, 8, Color{lit.r, lit.g, lit.b, 0.9f});
    c.Fill(Circle({0, 0}, 30), pal::kInk);
    // The gradient's centre sits up and left, 10 units from the middle, so the far rim is 37 away,
    // beyond the radius of 34, and has the full outer colour. A lit lamp runs from white to lit,
    // an unlit one from 45 percent of lit to dark.
    c.Fill(Circle({0, 0}, 27), Paint::Radial({-6, 8}, 34, on ? Hex(0xFFFFFF) : Color{lit.r * 0.45f, lit.g * 0.45f, lit.b * 0.45f, 1}, on ? lit : dark));
    c.Fill(Ellipse({-8, 12}, {10, 6}), Hex(0xFFFFFF, on ? 0.6f : 0.2f));
    AddSprite(atlas, name, c);
}

void PaintTag(UiAtlasBuilder& atlas, const std::string& name, const std::string& text, Color top, Color bottom, float scale) {
    Canvas c({60 * scale, 44 * scale}, kAtlasDensity);
    Shape body = Box({0, 4 * scale}, {24 * scale, 14 * scale}, 10 * scale);
    // The pointer's top edge at y -8 lies inside the body, which ends at -10, so the union is one
    // shape without a seam.
    Shape point = Polygon({{-7 * scale, -8 * scale}, {7 * scale, -8 * scale}, {0, -17 * scale}});
    Shape tag = Union(body, point);
    Sticker(c, tag, top, bottom, 18 * scale, -17 * scale, {3.0f * scale, true, true});
    Shape letters = Text(DisplayFace(), text, 22 * scale, {0, 4 * scale}, kAtlasDensity);
    c.Fill(Grow(letters, 1.2f * scale), pal::kInk);
    c.Fill(letters, pal::kWhite);
    AddSprite(atlas, name, c);
}

Shape Speaker(Vec2 at, float s) {
    return Union(Box(at + Vec2{-9 * s, 0}, {5 * s, 7 * s}, 2 * s),
                 Polygon({at + Vec2{-6 * s, 7 * s}, at + Vec2{6 * s, 17 * s}, at + Vec2{6 * s, -17 * s}, at + Vec2{-6 * s, -7 * s}}));
}

void PaintSoundButtons(UiAtlasBuilder& atlas) {
    for (bool on : {true, false}) {
        Canvas c({88, 88}, kAtlasDensity);
        Shape disc = Circle({0, 1}, 36);
        Sticker(c, disc, on ? pal::kBlue : pal::kGrey, on ? pal::kBlueDark : pal::kGreyDark, 37, -35);
        // The speaker is set left so that its cone ends near x = 0.6, which leaves the right side
        // free for the arcs or the cross.
        Shape icon = Speaker({-6, 1}, 1.1f);
        if (on)
            icon = Union({icon, Arc({0, 1}, 12, 2.6f, -45, 45), Arc({0, 1}, 22, 2.6f, -45, 45)});
        c.Fill(Grow(icon, 2.5f), pal::kInk);
        c.Fill(icon, pal::kWhite);
        if (!on) {
            // The cross is centred on (16, 0), where the other button has its sound waves, and
            // gets an ink edge of its own to stand out from the disc.
            Shape cross = Union(Capsule({8, -8}, {24, 8}, 3.2f), Capsule({8, 8}, {24, -8}, 3.2f));
            c.Fill(Grow(cross, 2.5f), pal::kInk);
            c.Fill(cross, pal::kRed);
        }
        AddSprite(atlas, on ? "SoundOnBtn" : "SoundOffBtn", c);
    }
}

}  // namespace

// Sprites are found by these names: InterfaceTemplates.cpp asks for White and PanelDark, so a
// rename has to be made there too.
void PaintFrameSprites(UiAtlasBuilder& atlas) {
    PaintButton(atlas, "ButtonGreen", pal::kGreen, pal::kGreenDark, Hex(0x157A3D));
    PaintButton(atlas, "ButtonBlue", pal::kBlue, pal::kBlueDark, Hex(0x1A4FA0));
    PaintButton(atlas, "ButtonOrange", pal::kYellow, pal::kOrangeDark, Hex(0xB84E06));
    PaintButton(atlas, "ButtonRed", pal::kRed, pal::kRedDark, Hex(0x9C1A2A));
    PaintButton(atlas, "ButtonPurple", pal::kPurple, pal::kPurpleDark, Hex(0x4A2B9C));
    PaintButton(atlas, "ButtonGrey", pal::kGrey, pal::kGreyDark, Hex(0x5E677A));
    PaintPanels(atlas);
    PaintNumbers(atlas);
    PaintLight(atlas, "CountDownLightRed", Hex(0xFF3B3B), Hex(0x7A1010), true);
    PaintLight(atlas, "CountDownLightGreen", Hex(0x3BFF6E), Hex(0x0E6B2A), true);
    PaintLight(atlas, "CountDownLightOff", Hex(0x9098B0), Hex(0x3A3F5C), false);
    PaintTag(atlas, "P1Small", "P1", pal::kBlue, pal::kBlueDark, 1);
    PaintTag(atlas, "P2Small", "P2", pal::kRed, pal::kRedDark, 1);
    PaintTag(atlas, "P1Big", "P1", pal::kBlue, pal::kBlueDark, 2);
    PaintTag(atlas, "P2Big", "P2", pal::kRed, pal::kRedDark, 2);
    PaintSoundButtons(atlas);
}

}  // namespace wk::content
