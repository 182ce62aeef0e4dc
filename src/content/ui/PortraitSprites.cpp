// Driver portraits ("Character" + driver): each animal's head on a clear
// background, so that a black tint turns it into a silhouette.
#include <cmath>
#include <functional>
#include <string>

#include "content/ui/AtlasPainter.h"
#include "content/ui/InterfaceFonts.h"
#include "content/ui/PaintStyle.h"

namespace wk::content {

using namespace shape;
namespace pal = palette;

namespace {

// In design units: x and y run from -64 to 64 around the centre, and at kAtlasDensity (2) a
// portrait is 256 x 256 pixels.
constexpr Vec2 kPortrait{128, 128};

// A round eye: white, ink pupil looking along `look`, a glint.
void Eye(Canvas& c, Vec2 at, float r, Vec2 look = {0.25f, -0.1f}) {
    Flat(c, Ellipse(at, {r * 0.85f, r}), pal::kWhite, 2.2f);
    // `look` is a fraction of r: with r = 8 the default moves the pupil 2 right and 0.8 down.
    // Nothing clips the pupil to the white, whose half width is 0.85 r, so a sideways look of 0.3
    // is the limit (0.3 + 0.55 = 0.85).
    Vec2 p = at + look * r;
    c.Fill(Circle(p, r * 0.55f), pal::kInk);
    // The glint is placed from the pupil, up and to the left whatever `look` is, so both eyes seem
    // lit from the same side.
    c.Fill(Circle(p + Vec2{-r * 0.2f, r * 0.25f}, r * 0.2f), pal::kWhite);
}

void Blush(Canvas& c, Vec2 at, float r) { c.Fill(Ellipse(at, {r, r * 0.6f}), Hex(0xFF5A7A, 0.35f)); }

// `gap` is measured from the middle to each nostril, so 17 sets their centres 34 apart; `size`
// holds half sizes.
void Nostrils(Canvas& c, Vec2 at, float gap, Vec2 size, Color col = palette::kInk) {
    c.Fill(Ellipse(at + Vec2{-gap, 0}, size), col);
    c.Fill(Ellipse(at + Vec2{gap, 0}, size), col);
}

// From 200 to 340 degrees the arc passes through 270, the bottom of the circle, which makes the
// curve a smile. `at` is the circle's centre, so the mouth hangs r below it; 1.6 is half the
// line's thickness.
void Smile(Canvas& c, Vec2 at, float r) { c.Fill(Arc(at, r, 1.6f, 200, 340), pal::kInk); }

void Rhino(Canvas& c) {
    Color top = Hex(0xC9D1E0), bottom = Hex(0x7E89A3);
    // The tilt is applied before the mirroring, so the two ears lean opposite ways. The pink inner
    // ear below repeats this pivot and angle and must change with them.
    Shape ears = MirrorX(Rotate(Ellipse({30, 34}, {9, 14}), {30, 34}, -25));
    Shape head = Ellipse({0, 2}, {40, 36});
    Shape snout = Ellipse({0, -24}, {34, 22});
    Shape horn = SmoothUnion(Polygon({{-9, -14}, {9, -14}, {5, 14}}), Circle({0, -14}, 9), 4);
    Shape small = Polygon({{-5, 20}, {5, 20}, {2, 32}});
    // `small` can be left out of the silhouette because it lies wholly within the head, which
    // reaches up to y = 38.
    DropShadow(c, Union({ears, head, snout, horn}));
    Part(c, ears, top, bottom, 48, 20);
    c.Fill(MirrorX(Rotate(Ellipse({30, 34}, {4, 8}), {30, 34}, -25)), Hex(0xF4A7B9));
    // Head and snout are joined before painting so that no ink line runs between them. They come
    // after the ears to cover the ears' lower ends.
    Part(c, Union(head, snout), top, bottom, 38, -46);
    Part(c, small, pal::kCream, pal::kCreamDark, 32, 18, 2.5f, false);
    Part(c, horn, pal::kCream, pal::kCreamDark, 30, -12, 3, false);
    Eye(c, {-20, 12}, 7);
    Eye(c, {20, 12}, 7, {-0.25f, -0.1f});
    Nostrils(c, {0, -30}, 17, {3.5f, 2.5f});
    Smile(c, {0, -32}, 9);
}

void Flamingo(Canvas& c) {
    Color top = Hex(0xFFB3CF), bottom = Hex(0xF26A9A);
    Shape neck = Capsule({-4, -8}, {6, -46}, 13);
    Shape head = Circle({-4, 12}, 30);
    Shape tuft = Union({Circle({-10, 44}, 6), Circle({-2, 46}, 5), Circle({-16, 40}, 5)});
    Shape beak = Union(Capsule({18, 4}, {40, -2}, 8), Capsule({40, -2}, {44, -22}, 5));
    DropShadow(c, Union({neck, head, tuft, beak}));
    Part(c, neck, top, bottom, -8, -58);
    Part(c, tuft, top, bottom, 52, 36, 2.5f, false);
    Part(c, head, top, bottom, 42, -18);
    Part(c, beak, pal::kCream, pal::kCreamDark, 12, -26, 3, false);
    // A function that is negative on one side of a line cuts a shape there: at x = 40 this gives
    // -4, inside, so the beak is inked from x = 36 to its tip. It must follow the beak's own fill.
    c.Fill(Intersect(beak, [](Vec2 p) { return 36 - p.x; }), pal::kInk);
    Eye(c, {2, 18}, 9, {0.3f, 0});
    Blush(c, {-14, 2}, 7);
}

void Cat(Canvas& c) {
    Color top = Hex(0xFFC47A), bottom = Hex(0xE8751A);
    Shape ears = MirrorX(Polygon({{14, 26}, {40, 50}, {40, 14}}));
    Shape head = Ellipse({0, -2}, {44, 36});
    DropShadow(c, Union(ears, head));
    Part(c, ears, top, bottom, 50, 14);
    c.Fill(MirrorX(Polygon({{22, 26}, {36, 40}, {36, 20}})), Hex(0xFFB0C0));
    Part(c, head, top, bottom, 34, -38);
    // The lower ends are drawn in to 0.8 x, so the outer stripes run from x = 10 to 8 and lean
    // towards the nose.
    for (float x : {-10.0f, 0.0f, 10.0f}) c.Fill(Capsule({x, 30}, {x * 0.8f, 18}, 2.5f), Hex(0xC75A10, 0.8f));
    // With an outline of 0 Flat lays no ink, so the muzzle sits on the face without a rim.
    Flat(c, Union(Ellipse({-10, -16}, {14, 11}), Ellipse({10, -16}, {14, 11})), pal::kWhite, 0);
    Eye(c, {-17, 6}, 8);
    Eye(c, {17, 6}, 8, {-0.2f, -0.1f});
    Flat(c, Polygon({{-6, -6}, {6, -6}, {0, -13}}), Hex(0xFF7A9C), 1.8f);
    c.Fill(Union(Arc({-5, -14}, 5, 1.4f, 200, 340), Arc({5, -14}, 5, 1.4f, 200, 340)), pal::kInk);
    for (float dy : {-10.0f, -16.0f}) {
        // Whiskers fan out from y = -13: the one at -10 ends at -7.6 and the one at -16 ends at
        // -18.4.
        c.Fill(Capsule({-26, dy}, {-46, dy + (dy + 13) * 0.8f}, 1.1f), pal::kInk);
        c.Fill(Capsule({26, dy}, {46, dy + (dy + 13) * 0.8f}, 1.1f), pal::kInk);
    }
}

void Croc(Canvas& c) {
    Color top = Hex(0x8EE07A), bottom = Hex(0x2E9A45);
    Shape bumps = Union(Circle({-18, 26}, 13), Circle({10, 26}, 13));
    Shape skull = Ellipse({-6, 0}, {38, 30});
    Shape snout = Box({22, -14}, {34, 14}, 13);
    Shape head = Union({bumps, skull, snout});
    DropShadow(c, head);
    Part(c, head, top, bottom, 40, -30);
    // The pale jaw is the snout below y = -16, shrunk by 2 units so that a green edge stays
    // between it and the ink.
    c.Fill(Intersect(Grow(snout, -2), [](Vec2 p) { return p.y + 16; }), Hex(0xD8F5A8));
    c.Fill(Capsule({-4, -18}, {52, -18}, 1.4f), pal::kInk);
    for (int i = 0; i < 5; ++i) {
        // Teeth are centred at x = 4, 13, 22, 31 and 40. Each is 7 wide at its base, which leaves
        // 2 units between neighbours, just filled by their ink.
        float x = 4 + 9.0f * static_cast<float>(i);
        Flat(c, Polygon({{x - 3.5f, -17}, {x + 3.5f, -17}, {x, -10}}), pal::kWhite, 1.2f);
    }
    Nostrils(c, {46, -2}, 4, {2, 2.6f});
    Eye(c, {-18, 28}, 8, {0.3f, 0});
    Eye(c, {10, 28}, 8, {0.3f, 0});
    c.Fill(MirrorX(Circle({34, 8}, 0.1f)), pal::kInk);
}

void Dog(Canvas& c) {
    Color top = Hex(0xF0BE82), bottom = Hex(0xB8743A);
    Color ear = Hex(0x7A4A26);
    // The pivot is near the top of the ear rather than at its centre, so the tilt swings the lower
    // end and the ear hangs from the head.
    Shape ears = MirrorX(Rotate(Ellipse({36, 0}, {12, 26}), {36, 20}, 18));
    Shape head = Circle({0, 4}, 36);
    DropShadow(c, Union(ears, head));
    Part(c, head, top, bottom, 40, -32);
    c.Fill(Circle({17, 10}, 11), Hex(0x8A5530, 0.6f));
    // These ears are painted after the head, and after the eye patch, because they hang in front
    // of both.
    Part(c, ears, ear, Hex(0x4E2C14), 40, -26);
    Flat(c, Ellipse({0, -14}, {22, 16}), pal::kCream, 0);
    Shape tongue = Box({0, -30}, {6, 7}, 6);
    Flat(c, tongue, Hex(0xFF7A9C), 1.8f);
    Flat(c, Ellipse({0, -6}, {9, 6}), pal::kInk, 0);
    c.Fill(Ellipse({-2, -4}, {3, 1.6f}), Hex(0xFFFFFF, 0.6f));
    // Two arcs side by side almost meet at x = 0 under the nose and form one mouth with two
    // curves.
    Smile(c, {-6, -16}, 6);
    Smile(c, {6, -16}, 6);
    Eye(c, {-15, 12}, 7);
    Eye(c, {16, 12}, 7, {-0.2f, -0.1f});
}

void GuineaPig(Canvas& c) {
    Color top = Hex(0xF6CF9A), bottom = Hex(0xC98B55);
    Shape ears = MirrorX(Circle({30, 26}, 11));
    Shape head = Ellipse({0, -4}, {46, 36});
    DropShadow(c, Union(ears, head));
    Part(c, ears, top, bottom, 38, 14);
    c.Fill(MirrorX(Circle({30, 26}, 5.5f)), Hex(0xF4A7B9));
    Part(c, head, top, bottom, 32, -40);
    // Patches are cut to the head's own shape so that they never paint over its ink: the circle
    // alone would reach x = -60, while the head ends at -46.
    c.Fill(Intersect(head, Union(Circle({-34, -8}, 26), Ellipse({0, 30}, {10, 14}))), Hex(0xFFFFFF, 0.95f));
    c.Fill(Intersect(head, Circle({30, -20}, 16)), Hex(0x8A5530, 0.7f));
    Flat(c, Ellipse({0, -16}, {16, 11}), pal::kCream, 0);
    Flat(c, Ellipse({0, -10}, {5, 3.5f}), Hex(0xFF7A9C), 1.5f);
    // The teeth stop 0.2 short of the middle on each side, so a 0.4 wide line of ink shows between
    // them.
    Flat(c, Union(Box({-2.6f, -25}, {2.4f, 4}, 1), Box({2.6f, -25}, {2.4f, 4}, 1)), pal::kWhite, 1.4f);
    Eye(c, {-20, 4}, 6);
    Eye(c, {20, 4}, 6, {-0.2f, -0.1f});
    Blush(c, {-26, -10}, 6);
    Blush(c, {26, -10}, 6);
}

void Baboon(Canvas& c) {
    Color top = Hex(0xC08A5C), bottom = Hex(0x6E4426);
    // The star's inner points, at radius 36, lie within the circle of 38, so the circle fills the
    // notches and only the tips stand out as tufts.
    Shape fur = SmoothUnion(Star({0, 4}, 46, 36, 11, 90), Circle({0, 4}, 38), 4);
    Shape ears = MirrorX(Circle({42, 4}, 9));
    DropShadow(c, Union(fur, ears));
    Part(c, ears, Hex(0xF4B8A0), Hex(0xD98A72), 14, -6);
    Part(c, fur, top, bottom, 50, -42);
    Shape face = SmoothUnion(Union(Circle({-12, 8}, 15), Circle({12, 8}, 15)), Ellipse({0, -16}, {21, 20}), 6);
    // The gradient spans the face exactly: its top is 8 + 15 = 23 and its bottom -16 - 20 = -36.
    // Moving the circles or the ellipse means changing these two numbers as well.
    Part(c, face, Hex(0xFAD0BC), Hex(0xE09A84), 23, -36, 2.5f, false);
    c.Fill(Ellipse({0, -12}, {10, 14}), Hex(0xE0605A, 0.55f));
    Nostrils(c, {0, -20}, 4, {2.4f, 1.8f});
    Smile(c, {0, -24}, 8);
    c.Fill(Capsule({-19, 17}, {-5, 20}, 2.2f), Hex(0x4E2C14));
    c.Fill(Capsule({19, 17}, {5, 20}, 2.2f), Hex(0x4E2C14));
    Eye(c, {-10, 8}, 6.5f);
    Eye(c, {10, 8}, 6.5f, {-0.2f, -0.1f});
}

void Pig(Canvas& c) {
    Color top = Hex(0xFFC2D2), bottom = Hex(0xF07A9A);
    Shape ears = MirrorX(Polygon({{12, 28}, {40, 48}, {36, 16}}));
    Shape head = Ellipse({0, -2}, {44, 38});
    DropShadow(c, Union(ears, head));
    Part(c, ears, top, bottom, 48, 16);
    Part(c, head, top, bottom, 36, -40);
    Shape snout = Ellipse({0, -14}, {18, 13});
    Part(c, snout, Hex(0xFF9EB8), Hex(0xE8628A), 0, -28, 2.5f, false);
    Nostrils(c, {0, -14}, 6, {3, 5}, Hex(0x9C2F55));
    Eye(c, {-18, 12}, 7);
    Eye(c, {18, 12}, 7, {-0.2f, -0.1f});
    Blush(c, {-30, -6}, 7);
    Blush(c, {30, -6}, 7);
    // The snout ends at y = -27, so this arc, with its ends near -29 and its lowest point at -34,
    // shows just below it.
    Smile(c, {0, -26}, 8);
}

void Parrot(Canvas& c) {
    Shape crest = Union({Capsule({-6, 28}, {-16, 52}, 6), Capsule({0, 30}, {2, 56}, 6), Capsule({6, 28}, {18, 50}, 5)});
    Shape head = Ellipse({-4, 0}, {36, 40});
    Shape upper = SmoothUnion(Circle({28, 4}, 12), Polygon({{28, 16}, {46, 4}, {40, -20}, {30, -4}}), 5);
    Shape lower = Ellipse({26, -12}, {9, 7});
    DropShadow(c, Union({crest, head, upper}));
    Part(c, crest, pal::kYellow, pal::kGreenDark, 56, 28, 3, false);
    Part(c, head, pal::kRed, pal::kRedDark, 40, -40);
    // The blue breast is the head below y = -22, and its gradient starts at that same height so
    // that the full range of colour falls within it.
    c.Fill(Intersect(head, [](Vec2 p) { return p.y + 22; }), Paint::Vertical(pal::kBlue, pal::kBlueDark, -22, -40));
    Flat(c, Ellipse({6, 8}, {15, 13}), pal::kWhite, 0);
    c.Fill(Union({Capsule({-4, 2}, {6, 1}, 0.9f), Capsule({-2, -2}, {8, -3}, 0.9f)}), Hex(0x23264A, 0.4f));
    // The lower beak goes first, so the upper one and its ink overlap it.
    Part(c, lower, Hex(0x5A6080), Hex(0x2B2F4F), -5, -19, 2.5f, false);
    Part(c, upper, pal::kCream, pal::kCreamDark, 16, -20, 3);
    c.Fill(Intersect(upper, [](Vec2 p) { return p.y + 8; }), Hex(0x5A6080));
    Eye(c, {6, 10}, 6.5f, {0.3f, 0});
}

void Dragon(Canvas& c) {
    Color top = Hex(0x9CF0E0), bottom = Hex(0x14A08E);
    Shape horns = MirrorX(Polygon({{14, 26}, {26, 56}, {28, 22}}));
    Shape spikes = Union({Polygon({{-40, 0}, {-54, 10}, {-40, 14}}), Polygon({{-38, 16}, {-50, 28}, {-34, 28}})});
    // The wide blend of 10 melts skull and snout into a single outline. The head looks to the
    // right, which is why the spikes are on the left only and are not mirrored.
    Shape head = SmoothUnion(Ellipse({-4, 4}, {38, 32}), Box({22, -12}, {26, 14}, 12), 10);
    DropShadow(c, Union({horns, spikes, head}));
    Part(c, horns, pal::kCream, pal::kCreamDark, 56, 22, 3, false);
    Part(c, spikes, pal::kPurple, pal::kPurpleDark, 28, 0, 3, false);
    Part(c, head, top, bottom, 36, -28);
    c.Fill(Intersect(Grow(head, -2), [](Vec2 p) { return p.y + 16; }), Hex(0xD8FFF4));
    Nostrils(c, {40, -4}, 4, {2, 2.6f});
    Smile(c, {30, -12}, 8);
    Eye(c, {-10, 12}, 9, {0.3f, 0});
    Blush(c, {8, -6}, 6);
}

void Empty(Canvas& c) {
    // The shoulders' ellipse would reach up to y = -6; the cut flattens it at -8, exactly where
    // the head's circle ends (18 - 26). Its bottom, at -66, runs off the canvas.
    Shape head = Union(Circle({0, 18}, 26), Intersect(Ellipse({0, -36}, {40, 30}), [](Vec2 p) { return p.y + 8; }));
    DropShadow(c, head);
    Part(c, head, pal::kGrey, pal::kGreyDark, 44, -56);
    // The density given here must be the one the canvas is made with in PaintPortraitSprites.
    Shape q = Text(DisplayFace(), "?", 36, {0, 18}, kAtlasDensity);
    c.Fill(Grow(q, 2.5f), pal::kInk);
    c.Fill(q, pal::kWhite);
}

}  // namespace

void PaintPortraitSprites(UiAtlasBuilder& atlas) {
    const struct {
        const char* driver;
        std::function<void(Canvas&)> paint;
    } drivers[] = {{"Rhino", Rhino}, {"Flamingo", Flamingo}, {"Cat", Cat},       {"Croc", Croc},
                   {"Dog", Dog},     {"GuineaPig", GuineaPig}, {"Baboon", Baboon}, {"Pig", Pig},
                   {"Parrot", Parrot}, {"Dragon", Dragon},   {"Empty", Empty}};
    // Each driver starts on a new canvas, since the painters only add to what is there. The border
    // stays 0, so the sprites are not sliced.
    for (const auto& d : drivers) {
        Canvas c(kPortrait, kAtlasDensity);
        d.paint(c);
        AddSprite(atlas, std::string("Character") + d.driver, c);
    }
}

}  // namespace wk::content
