// The menus' own sprites: the game's logo and an empty face.
#include "content/ui/AtlasPainter.h"
#include "content/ui/InterfaceFonts.h"
#include "content/ui/PaintStyle.h"

namespace wk::content {

using namespace shape;
namespace pal = palette;

namespace {

void PaintLogo(UiAtlasBuilder& atlas) {
    Canvas c({350, 110}, kAtlasDensity);
    const FontFace& face = DisplayFace();
    Shape wild = Text(face, "WILD", 58, {-80, 10}, kAtlasDensity, 2);
    Shape kart = Text(face, "KART", 58, {82, 10}, kAtlasDensity, 2);
    Shape words = Union(wild, kart);
    Shape swoosh = Polygon({{-150, -30}, {150, -22}, {140, -40}, {-146, -44}});
    c.Shadow(Grow(Union(words, swoosh), 7), {0, -5}, 4, pal::kShadow);
    c.Fill(Grow(Union(words, swoosh), 6), pal::kInk);
    c.Fill(swoosh, Paint::Vertical(pal::kGreen, pal::kGreenDark, -22, -44));
    c.Fill(wild, Paint::Vertical(pal::kYellow, pal::kOrangeDark, 40, -20));
    c.Fill(kart, Paint::Vertical(pal::kRed, pal::kRedDark, 40, -20));
    c.Fill(Intersect(words, [](Vec2 p) { return 16 - p.y; }), Hex(0xFFFFFF, 0.28f));
    c.Fill(Star({-152, 30}, 16, 7, 5, 90), pal::kInk);
    c.Fill(Star({-152, 30}, 12, 5, 5, 90), pal::kYellow);
    AddSprite(atlas, "Logo", c);
}

}  // namespace

void PaintMenuSprites(UiAtlasBuilder& atlas) {
    PaintLogo(atlas);
    // Nothing at all: the face of a button that shows something else.
    AddSprite(atlas, "Empty", Canvas({4, 4}, kAtlasDensity));
}

}  // namespace wk::content
