#pragma once
// A font: a chain of faces (each character comes from the first face that
// has it; a character no face has shows a hollow box) and the glyph page
// they are rasterised into. Text is laid out in canvas units, rasterised at
// the pixel size it will be shown at, so it stays sharp on any screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"

namespace wk {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 32;          // em size in canvas units
    float maxWidth = 0;       // wrap width in canvas units; 0: no wrapping
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1.0f; // factor on the face's line height
};

struct PlacedGlyph {
    float x0, y0, x1, y1;  // canvas units from the block's top-left, y up (y0 < y1)
    float u0, v0, u1, v1;  // page coordinates in [0, 1], v down from the page top
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Vec2 size;            // width and height of the block
    int lines = 0;
    int missing = 0;      // characters shown as the missing-glyph box
    int generation = -1;  // glyph page generation the layout is valid for
};

class UiFont {
public:
    explicit UiFont(std::string name, int pageSize = 1024);

    const std::string& name() const { return name_; }
    // Appends a face to the chain; false when the file cannot be read.
    bool AddFace(const std::string& path, int faceIndex = 0);
    size_t FaceCount() const { return faces_.size(); }
    bool Covers(char32_t c) const;

    // pixelsPerUnit: screen pixels per canvas unit where the text is shown.
    TextLayout Layout(const std::string& utf8, const TextStyle& style, float pixelsPerUnit);
    float LineHeight(float size) const;

    const GlyphAtlas& atlas() const { return atlas_; }
    GlyphAtlas& atlas() { return atlas_; }

    // The raster size actually used for an em size in pixels (sizes are
    // quantised so that scale animations do not fill the page).
    static int QuantizePixels(float px);

private:
    bool TryLayout(const std::u32string& text, const TextStyle& style, float pixelsPerUnit, TextLayout& out);
    int FaceFor(char32_t c) const;

    std::string name_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    GlyphAtlas atlas_;
};

}  // namespace wk
