#pragma once
// An RGBA8 picture in memory, top row first (screenshots, tests).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace wk {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // Pixel at (x, y) from the top left.
    Color At(int x, int y) const;
    // Writes a PNG; false (and a logged error naming the path) on failure.
    bool WritePng(const std::string& path) const;
};

// The next smaller mip level of an RGBA8 picture (rows in either order):
// max(1, w/2) x max(1, h/2), each pixel the rounded mean of its 2 x 2
// (the last row or column repeated where the size is odd).
std::vector<uint8_t> HalvedRgba(const uint8_t* pixels, int width, int height);

}  // namespace wk
