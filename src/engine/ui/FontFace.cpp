#include "engine/ui/FontFace.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

// Internal linkage, so another module may use its own copy of stb_truetype.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace wk {

struct FontFace::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

bool FontFace::Load(const std::string& path, int faceIndex) {
    path_ = path;
    loaded_ = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("FontFace: cannot open " + path);
        return false;
    }
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        Log::Error("FontFace: " + path + " holds no readable face " + std::to_string(faceIndex));
        return false;
    }
    loaded_ = true;
    return true;
}

bool FontFace::HasGlyph(char32_t c) const {
    return loaded_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)) != 0;
}

float FontFace::Ascent(float emPx) const {
    if (!loaded_) return emPx * 0.8f;
    int a, d, g;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    return a * stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
}

float FontFace::Descent(float emPx) const {
    if (!loaded_) return -emPx * 0.2f;
    int a, d, g;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    return d * stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
}

float FontFace::LineGap(float emPx) const {
    if (!loaded_) return 0;
    int a, d, g;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    return g * stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
}

float FontFace::Advance(char32_t c, float emPx) const {
    if (!loaded_) return 0;
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(c), &adv, &lsb);
    return adv * stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
}

float FontFace::Kerning(char32_t a, char32_t b, float emPx) const {
    if (!loaded_) return 0;
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) *
           stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
}

GlyphBitmap FontFace::Rasterize(char32_t c, float emPx) const {
    GlyphBitmap g;
    if (!loaded_) return g;
    float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = x0;
    g.top = y0;
    if (g.width <= 0 || g.height <= 0) {
        g.width = g.height = 0;
        return g;
    }
    g.alpha.assign(static_cast<size_t>(g.width) * g.height, 0);
    stbtt_MakeCodepointBitmap(&impl_->info, g.alpha.data(), g.width, g.height, g.width, scale, scale,
                              static_cast<int>(c));
    return g;
}

GlyphDistance FontFace::DistanceField(char32_t c, float emPx, int padding) const {
    GlyphDistance g;
    if (!loaded_ || padding < 1) return g;
    float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
    // Stored as 128 + distance * (127 / padding), larger inside.
    const float perPixel = 127.0f / static_cast<float>(padding);
    int w = 0, h = 0, x = 0, y = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, scale, static_cast<int>(c), padding, 128, perPixel, &w, &h,
                                               &x, &y);
    if (!sdf) return g;
    g.width = w;
    g.height = h;
    g.left = x;
    g.top = y;
    g.distance.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < g.distance.size(); ++i) g.distance[i] = (128.0f - static_cast<float>(sdf[i])) / perPixel;
    stbtt_FreeSDF(sdf, nullptr);
    return g;
}

}  // namespace wk
