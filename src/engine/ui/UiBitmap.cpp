/*
 * Reads, writes, blends and copies pixels of an RGBA image in memory, and saves it as PNG. Get()
 * and Set() convert between bytes and float colours and expect coordinates inside the image;
 * Blend() and Blit() clip first and so accept coordinates outside it.
 */
#include "engine/ui/UiBitmap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace wk {

namespace {
// Clamps before rounding, so 1.2 gives 255 and 0.5 gives 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Color UiBitmap::Get(int x, int y) const {
    const uint8_t* p = At(x, y);
    return Color::Bytes(p[0], p[1], p[2], p[3]);
}

void UiBitmap::Set(int x, int y, const Color& c) {
    uint8_t* p = At(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void UiBitmap::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    Color d = Get(x, y);
    // Colours are weighted by alpha and divided by the resulting alpha, to stay straight:
    // half-covered white on opaque black gives grey 128 at alpha 255, on a transparent pixel white
    // at alpha 128.
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) return;
    Color o{(c.r * sa + d.r * d.a * (1 - sa)) / oa, (c.g * sa + d.g * d.a * (1 - sa)) / oa,
            (c.b * sa + d.b * d.a * (1 - sa)) / oa, oa};
    Set(x, y, o);
}

void UiBitmap::Clear(const Color& c) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Set(x, y, c);
}

// Replaces pixels, alpha included, rather than blending them.
void UiBitmap::Blit(const UiBitmap& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= width) continue;
            std::copy_n(src.At(sx, sy), 4, At(dx, dy));
        }
    }
}

bool UiBitmap::SavePng(const std::string& path) const {
    if (Empty() || !stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        Log::Error("UiBitmap: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace wk
