#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/ui/FontFace.h"

namespace wk {

GlyphAtlas::GlyphAtlas(int size) : page_(size, size) { Clear(); }

void GlyphAtlas::Clear() {
    // White everywhere: glyphs only write coverage into alpha.
    for (size_t i = 0; i < page_.pixels.size(); i += 4) {
        page_.pixels[i] = page_.pixels[i + 1] = page_.pixels[i + 2] = 255;
        page_.pixels[i + 3] = 0;
    }
    slots_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    ++version_;
}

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
        if (w > page_.width || h > page_.height) {
            g.width = g.height = 0;  // larger than a page: drawn as nothing
        } else {
            if (shelfX_ + w > page_.width) {
                shelfX_ = 0;
                shelfY_ += shelfHeight_;
                shelfHeight_ = 0;
            }
            if (shelfY_ + h > page_.height) {
                Clear();
                ok = false;
            }
            slot.x = shelfX_ + kPad;
            slot.y = shelfY_ + kPad;
            slot.width = g.width;
            slot.height = g.height;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    page_.At(slot.x + x, slot.y + y)[3] = g.alpha[static_cast<size_t>(y) * g.width + x];
            shelfX_ += w;
            shelfHeight_ = std::max(shelfHeight_, h);
            ++version_;
        }
    }
    return slots_[key] = slot;
}

}  // namespace wk
