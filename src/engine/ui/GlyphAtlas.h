#pragma once
// A page of rasterised glyphs, filled on demand by (face, character, pixel
// size). When the page is full it is cleared and its generation goes up;
// text laid out against an older generation must be laid out again. The
// page keeps only the glyphs' coverage; Image() is the white page with
// that coverage as alpha, as it is drawn.
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "engine/ui/FontFace.h"
#include "engine/ui/UiBitmap.h"

namespace wk {

struct GlyphSlot {
    int x = 0, y = 0, width = 0, height = 0;  // page pixels (0 size: nothing to draw)
    int left = 0, top = 0;                    // offset from the pen, y down
};

class GlyphAtlas {
public:
    using Rasterizer = std::function<GlyphBitmap()>;

    explicit GlyphAtlas(int size = 1024);

    // The slot of the glyph, rasterising it when it is new. `ok` is false
    // when the page had to be cleared to make room (the caller restarts).
    const GlyphSlot& Get(int face, char32_t c, int px, const Rasterizer& raster, bool& ok);
    // The visible stand-in for characters no face has: a hollow box.
    static GlyphBitmap MissingGlyph(int px);

    int width() const { return size_; }
    int height() const { return size_; }
    UiBitmap Image() const;
    int generation() const { return generation_; }
    // Bumped on every change to the page's pixels.
    int version() const { return version_; }
    size_t GlyphCount() const { return slots_.size(); }
    void Clear();

private:
    int size_;
    std::vector<uint8_t> coverage_;  // size_ * size_, first row at the top
    std::map<std::tuple<int, char32_t, int>, GlyphSlot> slots_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int generation_ = 0;
    int version_ = 0;
};

}  // namespace wk
