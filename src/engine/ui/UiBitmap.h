#pragma once
// An RGBA8 image in memory, first row at the top. Atlases, glyph pages and
// painted sprites are built in these before they become textures.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace wk {

struct UiBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, straight (not premultiplied) alpha

    UiBitmap() = default;
    UiBitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    Color Get(int x, int y) const;
    void Set(int x, int y, const Color& c);
    // Source-over blend of a straight-alpha colour with coverage in [0, 1].
    void Blend(int x, int y, const Color& c, float coverage = 1.0f);
    void Clear(const Color& c = Color::Clear());
    // Copies src with its top-left at (x, y), clipped to this image.
    void Blit(const UiBitmap& src, int x, int y);
    // Writes a PNG; false (and a logged error) when it cannot.
    bool SavePng(const std::string& path) const;
};

}  // namespace wk
