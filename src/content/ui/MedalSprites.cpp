// The ten medal icons and the small status icons (lock, stopwatch, star, tick).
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

// The stem runs from 1 unit inside the circle's top edge to 7 above it, so no gap opens between
// case and stem. The crown ends at r + 9.5. Only the widths scale with r: a radius of 22 centred
// on y = -3 tops out at 28.5, inside the 32 of a 64-unit canvas.
Shape Stopwatch(Vec2 c, float r) {
    return Union({Circle(c, r), Box(c + Vec2{0, r + 3}, {r * 0.22f, 4}, 1.5f),
                  Box(c + Vec2{0, r + 7}, {r * 0.42f, 2.5f}, 2)});
}

// Goes on after the case, with the same centre and radius, or the case would cover it. Everything
// scales with r except the line widths: at r = 22 the four marks run from 12.8 to 15.4, and their
// round ends stay within the white dial's 17.2.
void StopwatchFace(Canvas& c, Vec2 at, float r) {
    Flat(c, Circle(at, r * 0.78f), pal::kWhite, 0);
    for (int i = 0; i < 4; ++i) {
        Vec2 d{std::cos(i * kPi / 2), std::sin(i * kPi / 2)};
        c.Fill(Capsule(at + d * r * 0.58f, at + d * r * 0.7f, 1.2f), pal::kInk);
    }
    c.Fill(Capsule(at, at + Vec2{0, r * 0.55f}, 1.8f), pal::kInk);
    c.Fill(Capsule(at, at + Vec2{r * 0.4f, -r * 0.2f}, 1.8f), pal::kRed);
    c.Fill(Circle(at, 2.5f), pal::kInk);
}

// Symbols drawn on the medal's disc, centred on (0, 4), about 44 units wide.
using Symbol = std::function<void(Canvas&)>;

void CheckeredFlag(Canvas& c) {
    Shape pole = Capsule({-16, -22}, {-16, 24}, 2.6f);
    // Shifting the sample point by the wave, rather than the box, bends the flag up and down by at
    // most 2.5 units. The result is only close to a true distance.
    Shape flag = [](Vec2 p) {
        float wave = 2.5f * std::sin((p.x + 14) * 0.25f);
        return Box({2, 12}, {17, 11}, 2)({p.x, p.y - wave});
    };
    Part(c, pole, pal::kGrey, pal::kGreyDark, 24, -22, 2.5f, false);
    c.Fill(Grow(flag, 2.5f), pal::kInk);
    c.Fill(flag, pal::kWhite);
    Shape squares = [](Vec2 p) {
        float wave = 2.5f * std::sin((p.x + 14) * 0.25f);
        // Columns start at the flag's left edge, x = -15, and rows at its lower edge, y = 1,
        // following the same wave as the cloth. That gives about six columns by four rows. The two
        // waves must stay equal or the squares slide off the flag.
        float u = std::floor((p.x + 15) / 5.7f), v = std::floor((p.y - wave - 1) / 5.5f);
        // Cells with an even u + v count as inside and get the ink; fabs keeps the test right for
        // negative sums. This is a sign, not a distance, so it only serves inside Intersect. The
        // outside value must stay small: a large one at a tile's centre would make Canvas::Cover
        // skip the whole tile, inked squares included.
        return std::fmod(std::fabs(u + v), 2.0f) < 1 ? -1.0f : 1.0f;
    };
    c.Fill(Intersect(flag, squares), pal::kInk);
    Flat(c, Text(DisplayFace(), "1", 20, {2, -12}, kAtlasDensity), pal::kYellow, 2.5f);
}

void Snail(Canvas& c) {
    Shape body = Union(Capsule({-20, -14}, {18, -14}, 6), Capsule({14, -12}, {20, 4}, 5));
    Shape stalks = Union(Capsule({18, 4}, {14, 16}, 1.4f), Capsule({21, 4}, {25, 15}, 1.4f));
    Shape shell = Circle({-2, 2}, 16);
    // Body and stalks are one shape, so no outline is drawn where they meet. The shell follows
    // later and hides the middle of the back.
    Part(c, Union(body, stalks), pal::kGreen, pal::kGreenDark, 18, -20, 2.5f, false);
    Flat(c, Circle({14, 16}, 2.4f), pal::kInk, 0);
    Flat(c, Circle({25, 15}, 2.4f), pal::kInk, 0);
    Part(c, shell, pal::kOrange, pal::kBrownDark, 18, -14, 2.5f);
    // Spiral: shrinking arcs.
    c.Fill(Arc({-2, 2}, 10, 1.6f, 0, 270), pal::kInk);
    // Angles grow anticlockwise. The outer arc leaves the lower right quarter open and this one
    // the upper right, which together read as a spiral.
    c.Fill(Arc({-1, 1}, 5, 1.6f, 90, 360), pal::kInk);
}

void Clock(Canvas& c) {
    Part(c, Stopwatch({0, 0}, 19), pal::kSilver, pal::kGreyDark, 28, -19, 2.5f, false);
    StopwatchFace(c, {0, 0}, 19);
}

void ItemCrate(Canvas& c) {
    Shape box = Box({0, 2}, {20, 20}, 5);
    Part(c, box, pal::kPurple, pal::kPurpleDark, 22, -18, 2.5f);
    Shape q = Text(DisplayFace(), "?", 30, {0, 2}, kAtlasDensity);
    // The grown copy goes first, leaving 2 units of ink around the yellow mark.
    c.Fill(Grow(q, 2), pal::kInk);
    c.Fill(q, pal::kYellow);
}

void Boom(Canvas& c) {
    Shape burst = Star({0, 2}, 24, 13, 9, 80);
    Part(c, burst, pal::kYellow, pal::kOrangeDark, 26, -22, 2.5f, false);
    Flat(c, Star({0, 2}, 12, 6, 7, 100), pal::kWhite, 0);
}

void Chevrons(Canvas& c) {
    Shape one = Polygon({{-8, 18}, {6, 18}, {22, 0}, {6, -18}, {-8, -18}, {8, 0}});
    // The left chevron's tip ends at x = 8 and the right one's notch starts at x = 14, so 6 units
    // stay free between them for the outlines.
    Shape both = Union(Move(one, {-14, 2}), Move(one, {6, 2}));
    Part(c, both, pal::kTeal, pal::kTealDark, 20, -16, 2.5f, false);
}

void Road(Canvas& c) {
    Shape road = Union({Capsule({-20, -18}, {-4, -4}, 7), Capsule({-4, -4}, {10, 2}, 7), Capsule({10, 2}, {18, 18}, 7)});
    Part(c, road, Hex(0x6A7090), Hex(0x3A3F5C), 24, -24, 2.5f, false);
    c.Fill(Union({Capsule({-17, -15}, {-11, -9}, 1.2f), Capsule({-3, -3}, {3, 0}, 1.2f), Capsule({12, 6}, {15, 13}, 1.2f)}),
           pal::kYellow);
    // The circle and the triangle below it blend over 2 units, so the pin has no hard corner where
    // they meet. Its tip at (14, 7) lies on the road's last stretch.
    Shape pin = SmoothUnion(Circle({14, 20}, 7), Polygon({{9, 17}, {19, 17}, {14, 7}}), 2);
    Part(c, pin, pal::kRed, pal::kRedDark, 27, 7, 2.5f, false);
    c.Fill(Circle({14, 21}, 2.5f), pal::kWhite);
}

void Crowd(Canvas& c) {
    // Painted in this order: the larger middle head comes last and overlaps its neighbours.
    const struct {
        Vec2 at;
        float r;
        Color top, bottom;
    } heads[] = {{{-15, -2}, 10, pal::kPink, pal::kPinkDark},
                 {{15, -2}, 10, pal::kGreen, pal::kGreenDark},
                 {{0, 6}, 13, pal::kOrange, pal::kOrangeDark}};
    for (const auto& h : heads) {
        // A circle below the head, cut flat at 0.9 r under the head's centre. For the head at y =
        // -2 with r = 10 the circle would reach y = -8 but is cut at -11. The head ends at -12, so
        // the two overlap by 1 unit and share one outline.
        Shape shoulders = Intersect(Circle(h.at + Vec2{0, -h.r * 1.7f}, h.r * 1.1f), [=](Vec2 p) { return p.y - (h.at.y - h.r * 0.9f); });
        Part(c, Union(Circle(h.at, h.r), shoulders), h.top, h.bottom, h.at.y + h.r, h.at.y - h.r * 2, 2.5f, false);
        c.Fill(Circle(h.at + Vec2{-h.r * 0.35f, h.r * 0.1f}, 1.6f), pal::kInk);
        c.Fill(Circle(h.at + Vec2{h.r * 0.35f, h.r * 0.1f}, 1.6f), pal::kInk);
    }
}

void Trophy(Canvas& c) {
    // The circle would reach y = 24; the half-plane cuts it at 20, where the wider rim box covers
    // the cut.
    Shape bowl = Union(Intersect(Circle({0, 8}, 16), [](Vec2 p) { return p.y - 20; }), Box({0, 20}, {17, 3}, 2));
    // The arc sweeps 200 degrees around the right side of the bowl, and MirrorX repeats it on the
    // left.
    Shape handles = MirrorX(Arc({16, 10}, 6, 2, -100, 100));
    Shape foot = Union(Box({0, -10}, {3, 5}, 1), Box({0, -17}, {12, 3.5f}, 2));
    Part(c, Union({bowl, handles, foot}), pal::kGold, pal::kGoldDark, 23, -21, 2.5f);
    Flat(c, Star({0, 10}, 6, 2.5f, 5), Hex(0xFFFFFF, 0.9f), 0);
}

void Summit(Canvas& c) {
    Shape mountain = Polygon({{-26, -18}, {-6, 14}, {2, 4}, {10, 12}, {26, -18}});
    Part(c, mountain, Hex(0x8FA6C8), Hex(0x4F5F85), 14, -18, 2.5f, false);
    // The snow's left corner lies slightly above the slope, so the intersection trims it to the
    // mountain's edge.
    c.Fill(Intersect(mountain, Polygon({{-13, 3}, {-6, 14}, {0, 6}, {-4, 4}})), pal::kWhite);
    c.Fill(Capsule({-6, 14}, {-6, 30}, 1.4f), pal::kInk);
    Flat(c, Polygon({{-5, 30}, {8, 26}, {-5, 22}}), pal::kRed, 1.6f);
}

// A medal: ribbon tails behind a rimmed disc in the medal's colour.
void Medal(UiAtlasBuilder& atlas, const std::string& name, Color top, Color bottom, const Symbol& symbol) {
    Canvas c({100, 100}, kAtlasDensity);
    // Only the right tail is given; the mirror makes the left one.
    Shape tails = MirrorX(Polygon({{4, -8}, {22, -8}, {26, -46}, {17, -39}, {9, -46}}));
    Shape disc = Circle({0, 4}, 40);
    // The shadow is cast from the joined outline and comes first. The tails follow, and the disc
    // then covers their upper ends.
    DropShadow(c, Union(tails, disc));
    Part(c, tails, pal::kBlue, pal::kBlueDark, -8, -46, 3, false);
    Part(c, disc, pal::kGold, pal::kGoldDark, 44, -36);
    // Radius 31 on a disc of 40 leaves a gold rim 9 units wide, on which the pale ring below runs
    // from 34.8 to 37.2.
    Part(c, Circle({0, 4}, 31), top, bottom, 35, -27, 2.5f, false);
    c.Fill(Ring({0, 4}, 36, 1.2f), Hex(0xFFFFFF, 0.5f));
    // Nothing shifts the canvas for the symbol: it draws in the medal's own coordinates, over all
    // that is there.
    symbol(c);
    AddSprite(atlas, name, c);
}

// Each icon has a canvas of its own and is painted back to front: shadow, parts, details.
// AddSprite comes last, once the canvas is complete.
void StatusIcons(UiAtlasBuilder& atlas) {
    {
        Canvas c({72, 72}, kAtlasDensity);
        Shape shackle = Arc({0, 8}, 14, 4.5f, 0, 180);
        // The half circle ends at y = 8. The boxes, as wide as the arc's stroke, carry both legs
        // on down to y = -2.
        shackle = Union({shackle, Box({-14, 4}, {4.5f, 6}, 0), Box({14, 4}, {4.5f, 6}, 0)});
        Shape body = Box({0, -10}, {22, 17}, 6);
        DropShadow(c, Union(shackle, body));
        Part(c, shackle, pal::kSilver, pal::kGreyDark, 28, 0);
        // The body reaches up to y = 7 and is painted after the shackle, so it hides the ends of
        // the legs.
        Part(c, body, pal::kGold, pal::kGoldDark, 7, -27);
        Flat(c, Union(Circle({0, -7}, 4.5f), Box({0, -15}, {2, 5}, 1)), pal::kInk, 0);
        AddSprite(atlas, "LockedIcon", c);
    }
    {
        Canvas c({64, 64}, kAtlasDensity);
        Shape watch = Stopwatch({0, -3}, 22);
        DropShadow(c, watch);
        Part(c, watch, pal::kBlue, pal::kBlueDark, 30, -25);
        StopwatchFace(c, {0, -3}, 22);
        AddSprite(atlas, "StopwatchIcon", c);
    }
    {
        Canvas c({64, 64}, kAtlasDensity);
        Shape star = Star({0, 1}, 28, 13, 5);
        DropShadow(c, star);
        Part(c, star, pal::kGold, pal::kGoldDark, 28, -24);
        AddSprite(atlas, "Star", c);
    }
    {
        Canvas c({64, 64}, kAtlasDensity);
        // Both strokes share the point (-6, -12) and the same radius, which gives a round corner
        // without a gap.
        Shape tick = Union(Capsule({-18, 2}, {-6, -12}, 5.5f), Capsule({-6, -12}, {18, 16}, 5.5f));
        DropShadow(c, tick);
        Part(c, tick, pal::kGreen, pal::kGreenDark, 20, -16);
        AddSprite(atlas, "Checkmark", c);
    }
}

}  // namespace

void PaintMedalSprites(UiAtlasBuilder& atlas) {
    // One row per medal: sprite name, the inner disc's gradient from top to bottom, and the
    // function that draws the symbol. A new medal needs only a row here and its drawing function.
    const struct {
        const char* name;
        Color top, bottom;
        Symbol symbol;
    } medals[] = {
        {"AchievementFirstRace", pal::kRed, pal::kRedDark, CheckeredFlag},
        {"AchievementLoseRace", pal::kTeal, pal::kTealDark, Snail},
        {"AchievementTime", pal::kPurple, pal::kPurpleDark, Clock},
        {"AchievementCollectItems", pal::kYellow, pal::kOrangeDark, ItemCrate},
        {"AchievementHitOpponents", pal::kRed, pal::kRedDark, Boom},
        {"AchievementTurboPads", pal::kBlue, pal::kBlueDark, Chevrons},
        {"AchievementAllTracks", pal::kGreen, pal::kGreenDark, Road},
        {"AchievementAllCharacters", pal::kBlue, pal::kPurpleDark, Crowd},
        {"AchievementWinRaces", pal::kPurple, pal::kPurpleDark, Trophy},
        {"AchievementFirstPlaceTracks", pal::kBlue, pal::kBlueDark, Summit},
    };
    for (const auto& m : medals) Medal(atlas, m.name, m.top, m.bottom, m.symbol);
    StatusIcons(atlas);
}

}  // namespace wk::content
