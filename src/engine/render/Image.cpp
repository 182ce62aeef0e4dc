/*
 * Reads single pixels from, saves and shrinks RGBA8 pictures stored as packed rows of four bytes
 * per pixel, so pixel (x, y) starts at byte (y * width + x) * 4.
 */
#include "engine/render/Image.h"

#include <algorithm>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace wk {

Color Image::At(int x, int y) const {
    // An empty picture also ends here, since no x is both at least 0 and below a width of 0.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::Bytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

bool Image::WritePng(const std::string& path) const {
    if (Empty() || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Cannot write " + path + ": the picture is empty");
        return false;
    }
    // The last argument is the row stride in bytes: rows follow each other without padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Cannot write " + path);
        return false;
    }
    return true;
}

std::vector<uint8_t> HalvedRgba(const uint8_t* pixels, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4; };
    for (int y = 0; y < h; ++y) {
        // For an odd height only a size of 1 needs the clamp: with height 1 both source rows are
        // row 0. With height 5 the result has 2 rows, made from rows 0 to 3.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        uint8_t* o = &out[static_cast<size_t>(y) * static_cast<size_t>(w) * 4];
        for (int x = 0; x < w; ++x, o += 4) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
            // The bytes add up as int, so four times 255 does not overflow; the + 2 rounds to
            // nearest: 10, 11, 11, 11 gives 45 / 4 = 11, not 10.
            for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return out;
}

}  // namespace wk
