/*
 * Packs glyph coverage into one square page, left to right in shelves, and remembers where each
 * glyph landed. Get() answers from the slot map, or rasterises, places and copies the glyph;
 * shelfX_, shelfY_ and shelfHeight_ mark the next free spot. Glyphs are not evicted singly: a full
 * page is emptied whole by Clear(), which invalidates earlier slots and references to them.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/ui/FontFace.h"

namespace wk {

GlyphAtlas::GlyphAtlas(int size) : size_(size), coverage_(static_cast<size_t>(size) * size, 0) { Clear(); }

UiBitmap GlyphAtlas::Image() const {
    UiBitmap image(size_, size_);
    for (size_t i = 0; i < coverage_.size(); ++i) {
        uint8_t* p = &image.pixels[i * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = coverage_[i];
    }
    return image;
}

void GlyphAtlas::Clear() {
    std::fill(coverage_.begin(), coverage_.end(), 0);
    slots_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    ++version_;
}

// Sits on the baseline, since top is minus the height with y down. For px 20 the box is 11 by 14
// pixels with a stroke of 1; the minimums keep a hollow middle at tiny sizes.
GlyphBitmap GlyphAtlas::MissingGlyph(int px) {
    GlyphBitmap g;
    g.width = std::max(4, px * 55 / 100);
    g.height = std::max(5, px * 70 / 100);
    g.left = std::max(1, px / 14);
    g.top = -g.height;
    int stroke = std::max(1, px / 14);
    g.alpha.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (x < stroke || y < stroke || x >= g.width - stroke || y >= g.height - stroke)
                g.alpha[static_cast<size_t>(y) * g.width + x] = 255;
    return g;
}

const GlyphSlot& GlyphAtlas::Get(int face, char32_t c, int px, const Rasterizer& raster, bool& ok) {
    ok = true;
    auto key = std::make_tuple(face, c, px);
    if (auto it = slots_.find(key); it != slots_.end()) return it->second;

    GlyphBitmap g = raster();
    GlyphSlot slot;
    slot.left = g.left;
    slot.top = g.top;
    if (g.width > 0 && g.height > 0) {
        constexpr int kPad = 1;
        int w = g.width + 2 * kPad, h = g.height + 2 * kPad;
        // An oversized glyph is still stored, with zero size, so the next call does not rasterise
        // it again.
        if (w > size_ || h > size_) {
            g.width = g.height = 0;  // larger than a page: drawn as nothing
        } else {
            if (shelfX_ + w > size_) {
                shelfX_ = 0;
                shelfY_ += shelfHeight_;
                shelfHeight_ = 0;
            }
            // The glyph still goes on the emptied page, so its slot is usable even when ok is
            // false.
            if (shelfY_ + h > size_) {
                Clear();
                ok = false;
            }
            slot.x = shelfX_ + kPad;
            slot.y = shelfY_ + kPad;
            slot.width = g.width;
            slot.height = g.height;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    coverage_[static_cast<size_t>(slot.y + y) * size_ + slot.x + x] = g.alpha[static_cast<size_t>(y) * g.width + x];
            shelfX_ += w;
            shelfHeight_ = std::max(shelfHeight_, h);
            ++version_;
        }
    }
    return slots_[key] = slot;
}

}  // namespace wk
