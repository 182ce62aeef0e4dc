// Item icons ("Item" + item name), the cups and the "new" badge.
#include <cmath>
#include <string>

#include "content/ui/AtlasPainter.h"
#include "content/ui/InterfaceFonts.h"
#include "content/ui/PaintStyle.h"

namespace wk::content {

using namespace shape;
namespace pal = palette;

namespace {

constexpr Vec2 kItemSize{100, 100};

// A rocket pointing up, its tail at y = -30.
struct RocketParts {
    // ItemRocket fills a RocketParts by position, so a new or moved field has to be matched in its
    // braces.
    Shape flame, fins, body, tip, window;
};
RocketParts Rocket(float s) {
    RocketParts r;
    // The nose's base at y 8 lies inside the box, which ends at 12, and the smooth union rounds
    // the joint. Every length is multiplied by s, so the rocket scales as a whole.
    Shape hull = SmoothUnion(Box({0, -6 * s}, {12 * s, 18 * s}, 11 * s), Polygon({{-12 * s, 8 * s}, {12 * s, 8 * s}, {0, 34 * s}}),
                             7 * s);
    r.body = hull;
    // Reuses the hull above y = 16, so the tip follows the hull's outline exactly.
    r.tip = Intersect(hull, [=](Vec2 p) { return 16 * s - p.y; });
    r.fins = MirrorX(Polygon({{9 * s, -2 * s}, {24 * s, -20 * s}, {23 * s, -30 * s}, {9 * s, -22 * s}}));
    r.flame = SmoothUnion(Circle({0, -27 * s}, 8 * s), Polygon({{-7 * s, -27 * s}, {7 * s, -27 * s}, {0, -46 * s}}), 5 * s);
    r.window = Circle({0, 4 * s}, 6 * s);
    return r;
}

void ItemRocket(UiAtlasBuilder& atlas) {
    Canvas c(kItemSize, kAtlasDensity);
    RocketParts r = Rocket(1);
    auto turn = [](const Shape& s) { return Rotate(s, {0, 0}, -40); };
    RocketParts t{turn(r.flame), turn(r.fins), turn(r.body), turn(r.tip), turn(r.window)};
    // One shadow from the union, laid down first, keeps the parts from shading each other. Tip and
    // window lie inside the body and add nothing to it.
    DropShadow(c, Union({t.flame, t.fins, t.body}));
    Part(c, t.flame, pal::kYellow, pal::kOrangeDark, 0, -40, 3, false);
    Part(c, t.fins, pal::kOrange, pal::kOrangeDark, 0, -30);
    Part(c, t.body, pal::kRed, pal::kRedDark, 30, -30);
    c.Fill(t.tip, Paint::Vertical(pal::kWhite, pal::kGrey, 30, 6));
    // A strip 2.6 units wide around y = 16 covers the lower edge of the tip. It has no ends of its
    // own, so the body cuts it, and it has to be turned like the body to stay across it.
    c.Fill(Intersect(Grow(t.body, 0.1f), turn([](Vec2 p) { return std::fabs(p.y - 16) - 1.3f; })), pal::kInk);
    Flat(c, t.window, pal::kBlue, 2.5f);
    c.Fill(turn(Circle({-2, 6}, 2.2f)), Hex(0xFFFFFF, 0.8f));
    AddSprite(atlas, "ItemRocket", c);
}

void ItemHoming(UiAtlasBuilder& atlas) {
    Canvas c(kItemSize, kAtlasDensity);
    // A target reticle with a blue seeker homing in on its centre.
    Shape ring = Ring({0, 0}, 36, 4.5f);
    Shape ticks = Union({Box({0, 36}, {3, 10}, 2), Box({0, -36}, {3, 10}, 2), Box({36, 0}, {10, 3}, 2), Box({-36, 0}, {10, 3}, 2)});
    DropShadow(c, Union(ring, ticks));
    Part(c, Union(ring, ticks), pal::kRed, pal::kRedDark, 46, -46, 3, false);
    c.Fill(Ring({0, 0}, 22, 1.5f), Hex(0xD62839, 0.5f));
    // At 0.72 the 80 units from flame end to nose shrink to about 58, which fits inside the ring's
    // diameter of 72.
    RocketParts r = Rocket(0.72f);
    // The turn comes before the move; the other way round, the offset itself would be turned about
    // the centre.
    auto turn = [](const Shape& s) { return Move(Rotate(s, {0, 0}, -90), {-2, 2}); };
    // A second shadow, painted after the reticle so that it falls on it.
    DropShadow(c, turn(Union({r.flame, r.fins, r.body})), 3);
    Part(c, turn(r.flame), pal::kYellow, pal::kOrangeDark, 10, -10, 2.5f, false);
    Part(c, turn(r.fins), pal::kTeal, pal::kTealDark, 20, -20, 3);
    Part(c, turn(r.body), pal::kBlue, pal::kBlueDark, 12, -12, 3);
    c.Fill(turn(r.tip), Paint::Vertical(pal::kWhite, pal::kGrey, 12, -12));
    Flat(c, turn(r.window), pal::kYellow, 2);
    AddSprite(atlas, "ItemHoming", c);
}

void ItemHammer(UiAtlasBuilder& atlas) {
    Canvas c(kItemSize, kAtlasDensity);
    auto turn = [](const Shape& s) { return Rotate(s, {0, 0}, 35); };
    Shape handle = turn(Capsule({0, -38}, {0, 10}, 6.5f));
    Shape head = turn(Box({0, 20}, {30, 16}, 9));
    // The bands are half a height of 17 against the head's 16, so the later cut with the head
    // leaves them reaching both of its edges.
    Shape bands = turn(Union(Box({-19, 20}, {3.5f, 17}, 1.5f), Box({19, 20}, {3.5f, 17}, 1.5f)));
    DropShadow(c, Union(handle, head));
    Part(c, handle, pal::kBrown, pal::kBrownDark, 10, -40);
    Part(c, head, pal::kRed, pal::kRedDark, 40, 0);
    c.Fill(Intersect(bands, head), Paint::Vertical(pal::kSilver, pal::kGreyDark, 40, 0));
    c.Fill(Intersect(head, turn(Box({0, 29}, {26, 3}, 3))), Hex(0xFFFFFF, 0.3f));
    AddSprite(atlas, "ItemHammer", c);
}

void ItemTornado(UiAtlasBuilder& atlas) {
    Canvas c(kItemSize, kAtlasDensity);
    std::vector<Shape> puffs;
    for (int i = 0; i < 6; ++i) {
        // t runs from 0 at the top to 1 at the bottom: y goes from 32 to -32 and the half width
        // from 34 to 8, while the sine sways the puffs sideways by up to 5.
        float t = static_cast<float>(i) / 5.0f;
        float y = 32 - 64 * t;
        float half = 34 - 26 * t;
        float x = 5.0f * std::sin(t * 6.0f);
        puffs.push_back(Capsule({x - half, y}, {x + half, y}, 7.5f - 2.5f * t));
    }
    Shape funnel = Union(puffs);
    DropShadow(c, funnel);
    Part(c, funnel, Hex(0xE4E6FF), Hex(0x8E88D8), 40, -40);
    // Swirl lines between the puffs.
    for (int i = 0; i < 5; ++i) {
        // The half step puts each line between two puffs: i = 0 gives t = 0.1 and y = 26.6, one
        // unit above the midpoint of the puffs at 32 and 19.2. The same sine keeps the lines in
        // step with the sway.
        float t = (static_cast<float>(i) + 0.5f) / 5.0f;
        float y = 32 - 64 * t + 1;
        float half = 28 - 22 * t;
        float x = 5.0f * std::sin(t * 6.0f);
        c.Fill(Intersect(Capsule({x - half, y}, {x + half * 0.6f, y}, 1.4f), funnel), Hex(0x5A529E, 0.8f));
    }
    AddSprite(atlas, "ItemTornado", c);
}

void ItemBalloon(UiAtlasBuilder& atlas) {
    Canvas c(kItemSize, kAtlasDensity);
    Shape body = Ellipse({0, 10}, {27, 31});
    Shape knot = Polygon({{-6, -24}, {6, -24}, {0, -17}});
    Shape string = Union({Capsule({0, -24}, {-4, -32}, 1.6f), Capsule({-4, -32}, {3, -40}, 1.6f), Capsule({3, -40}, {-1, -46}, 1.6f)});
    // The two ellipses overlap the body's lower edge; the circle hangs free about 3 units below
    // it, as a falling drop.
    Shape drips = Union({Ellipse({-18, -12}, {4, 6}), Ellipse({16, -14}, {3, 5}), Circle({-12, -24}, 3)});
    DropShadow(c, Union({body, knot, drips}));
    c.Fill(Grow(string, 1.5f), pal::kInk);
    Part(c, knot, pal::kPinkDark, pal::kPinkDark, 0, -24, 3, false);
    Part(c, Union(body, drips), pal::kPink, pal::kPinkDark, 40, -30);
    // Paint splashes on the skin.
    c.Fill(Intersect(body, Union(Circle({12, 20}, 7), Circle({-10, -2}, 5))), Hex(0xFFE066, 0.9f));
    c.Fill(Ellipse({-10, 24}, {6, 9}), Hex(0xFFFFFF, 0.55f));
    AddSprite(atlas, "ItemBalloon", c);
}

void ItemBlock(UiAtlasBuilder& atlas) {
    Canvas c(kItemSize, kAtlasDensity);
    Shape block = Box({0, 0}, {34, 30}, 8);
    DropShadow(c, block);
    Part(c, block, pal::kYellow, pal::kYellowDark, 30, -30);
    // Hazard stripes across the face.
    Shape stripes = [](Vec2 p) {
        // Lines of equal x + y are diagonals, and u grows by one every 22 units of that sum.
        // Subtracting the floor gives a fraction from 0 up to 1 for negative sums too, so the
        // pattern does not break at the centre.
        float u = (p.x + p.y) / 22.0f;
        // Negative for fractions between 0.28 and 0.72, which is the dark stripe. The factor 22 *
        // 0.7071 turns the fraction into distance across the stripe, as the other shapes give it:
        // at (11, 0) the fraction is 0.5 and the result about -3.4.
        return (std::fabs(u - std::floor(u) - 0.5f) - 0.22f) * 22.0f * 0.7071f;
    };
    c.Fill(Intersect(Grow(block, -6), stripes), Hex(0x2B2D42, 0.9f));
    for (Vec2 b : {Vec2{-26, 22}, Vec2{26, 22}, Vec2{-26, -22}, Vec2{26, -22}}) Flat(c, Circle(b, 3.2f), pal::kSilver, 2);
    AddSprite(atlas, "ItemBlock", c);
}

void ItemTurbo(UiAtlasBuilder& atlas) {
    Canvas c(kItemSize, kAtlasDensity);
    Shape disc = Circle({0, 0}, 38);
    // The farthest corner is about 35 units from the centre, so the bolt stays within the disc of
    // 38 and needs no shadow of its own.
    Shape bolt = Polygon({{6, 34}, {-18, -2}, {-2, -2}, {-8, -34}, {18, 6}, {2, 6}});
    DropShadow(c, disc);
    Part(c, disc, pal::kOrange, pal::kRedDark, 38, -38);
    c.Fill(Ring({0, 0}, 31, 1.5f), Hex(0xFFFFFF, 0.35f));
    Part(c, bolt, pal::kWhite, pal::kYellow, 34, -34, 3, false);
    AddSprite(atlas, "ItemTurbo", c);
}

void ItemTank(UiAtlasBuilder& atlas) {
    Canvas c(kItemSize, kAtlasDensity);
    Shape tracks = Box({0, -18}, {38, 11}, 11);
    Shape hull = Polygon({{-36, -8}, {36, -8}, {30, 6}, {-30, 6}});
    Shape turret = Intersect(Circle({-4, 6}, 17), [](Vec2 p) { return 4 - p.y; });
    Shape barrel = Capsule({8, 14}, {40, 20}, 4.5f);
    DropShadow(c, Union({tracks, hull, turret, barrel}));
    // Painted from back to front: the barrel starts inside the turret, which later hides its root,
    // and the hull covers the top unit of the tracks.
    Part(c, barrel, pal::kGreen, pal::kGreenDark, 24, 10);
    Part(c, tracks, Hex(0x5A6080), Hex(0x2B2F4F), -7, -29, 3.5f, false);
    for (float x : {-24.0f, -8.0f, 8.0f, 24.0f}) Flat(c, Circle({x, -18}, 5.5f), pal::kGrey, 2);
    Part(c, hull, pal::kGreen, pal::kGreenDark, 6, -8);
    Part(c, turret, pal::kGreen, pal::kGreenDark, 23, 4);
    Flat(c, Star({-4, 12}, 5, 2.2f, 5), pal::kYellow, 1.5f);
    AddSprite(atlas, "ItemTank", c);
}

// A trophy cup of one metal; `size` is its sprite's edge in units.
void Cup(UiAtlasBuilder& atlas, const std::string& name, Color top, Color bottom, float size) {
    float s = size / 100.0f;
    Canvas c({size, size}, kAtlasDensity);
    // The circle would reach y = 48; the cut at 40 makes it an open bowl, and the rim box from 35
    // to 45 hides the cut.
    Shape bowl = Intersect(Circle({0, 18 * s}, 30 * s), [=](Vec2 p) { return p.y - 40 * s; });
    bowl = Union(bowl, Box({0, 40 * s}, {31 * s, 5 * s}, 3 * s));
    Shape handles = MirrorX(Arc({29 * s, 20 * s}, 11 * s, 3.5f * s, -100, 100));
    Shape stem = Polygon({{-5 * s, -10 * s}, {5 * s, -10 * s}, {9 * s, -26 * s}, {-9 * s, -26 * s}});
    Shape base = Union(Box({0, -30 * s}, {18 * s, 5 * s}, 3 * s), Box({0, -39 * s}, {25 * s, 6 * s}, 4 * s));
    Shape whole = Union({bowl, handles, stem, base});
    // The lower limit of 2 keeps the line from getting too thin on small cups. It takes over below
    // a size of about 57; 64 gives 2.24 and 160 gives 5.6.
    float o = std::max(2.0f, 3.5f * s);
    DropShadow(c, whole, o);
    // Handles and stem come first because the base and the bowl then cover their ends.
    Part(c, Union(handles, stem), top, bottom, 30 * s, -30 * s, o, false);
    Part(c, base, top, bottom, -24 * s, -45 * s, o);
    Part(c, bowl, top, bottom, 45 * s, -12 * s, o);
    Flat(c, Star({0, 20 * s}, 12 * s, 5 * s, 5), Hex(0xFFFFFF, 0.85f), 0);
    c.Fill(Ellipse({-15 * s, 26 * s}, {4 * s, 9 * s}), Hex(0xFFFFFF, 0.45f));
    AddSprite(atlas, name, c);
}

void NewBadge(UiAtlasBuilder& atlas) {
    Canvas c({96, 96}, kAtlasDensity);
    Shape burst = Star({0, 0}, 42, 34, 14, 90);
    DropShadow(c, burst);
    Part(c, burst, pal::kRed, pal::kRedDark, 42, -42);
    // Only the word is turned; the gradient below still runs straight down the canvas.
    Shape word = Rotate(Text(DisplayFace(), "NEW", 26, {0, 0}, kAtlasDensity), {0, 0}, 12);
    c.Fill(Grow(word, 3), pal::kInk);
    c.Fill(word, Paint::Vertical(pal::kWhite, pal::kYellow, 12, -12));
    AddSprite(atlas, "NewIcon", c);
}

}  // namespace

void PaintItemSprites(UiAtlasBuilder& atlas) {
    ItemRocket(atlas);
    ItemHoming(atlas);
    ItemHammer(atlas);
    ItemTornado(atlas);
    ItemBalloon(atlas);
    ItemBlock(atlas);
    ItemTurbo(atlas);
    ItemTank(atlas);
    const struct {
        const char* metal;
        Color top, bottom;
    } metals[] = {{"Gold", pal::kGold, pal::kGoldDark}, {"Silver", pal::kSilver, pal::kSilverDark},
                  {"Bronze", pal::kBronze, pal::kBronzeDark}};
    // Each metal is painted afresh at both sizes, not scaled from one picture, under names such as
    // CupGoldBig and CupGoldSmall.
    for (const auto& m : metals) {
        Cup(atlas, std::string("Cup") + m.metal + "Big", m.top, m.bottom, 160);
        Cup(atlas, std::string("Cup") + m.metal + "Small", m.top, m.bottom, 64);
    }
    NewBadge(atlas);
}

}  // namespace wk::content
