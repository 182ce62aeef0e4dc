/*
 * Reads metrics and glyph images from font files through stb_truetype. Load comes first: it takes
 * the file's bytes from a cache shared between faces, locates the face in them and sets loaded_.
 * Until that succeeds, the other methods return fallback metrics, zeros or empty images. Font
 * units are turned into pixels with one scale derived from the em size, so metrics and images of
 * the same size fit together.
 */
#include "engine/ui/FontFace.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

namespace {
// A font file's bytes. Mapped read-only where the system can, so that only
// the pages of the glyphs drawn become resident (the CJK collection behind
// every interface font is 5 MB); read into memory elsewhere.
class FontBytes {
public:
    ~FontBytes() {
#ifndef __EMSCRIPTEN__
        if (mapped_) munmap(mapped_, size_);
#endif
    }
    static std::shared_ptr<const FontBytes> Open(const std::string& path) {
        auto f = std::make_shared<FontBytes>();
#ifndef __EMSCRIPTEN__
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        // An empty file cannot be mapped; it falls through to the stream below and yields an
        // object with no bytes, which Load rejects.
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) f->mapped_ = m, f->size_ = static_cast<size_t>(st.st_size);
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
        if (f->mapped_) return f;
#endif
        // Also serves as the fallback when mapping fails. Opening at the end lets tellg() give the
        // size.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return nullptr;
        f->read_.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(f->read_.data()), static_cast<std::streamsize>(f->read_.size()))) return nullptr;
        f->size_ = f->read_.size();
        return f;
    }
    const unsigned char* data() const { return mapped_ ? static_cast<const unsigned char*>(mapped_) : read_.data(); }
    bool empty() const { return size_ == 0; }

private:
    void* mapped_ = nullptr;
    size_t size_ = 0;
    std::vector<unsigned char> read_;
};

// Opened once while any face of it is loaded.
std::shared_ptr<const FontBytes> FontFile(const std::string& path) {
    static std::mutex lock;
    // Weak pointers keep the cache from holding files open: the bytes go when the last face using
    // them goes, and a later request opens the file again.
    static std::map<std::string, std::weak_ptr<const FontBytes>> files;
    // Held while opening too, so two threads asking for the same path share one copy.
    std::lock_guard<std::mutex> hold(lock);
    if (auto known = files[path].lock()) return known;
    auto bytes = FontBytes::Open(path);
    // A failed open is not remembered, so the next request tries again.
    if (bytes) files[path] = bytes;
    return bytes;
}
}  // namespace

// stb_truetype keeps a pointer to the font bytes inside info, so data must live as long as info is
// used.
struct FontFace::Impl {
    std::shared_ptr<const FontBytes> data;
    stbtt_fontinfo info{};
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

bool FontFace::Load(const std::string& path, int faceIndex) {
    path_ = path;
    // Cleared first because replacing data may free the bytes that info still points into; a
    // failed reload thus leaves the face unloaded.
    loaded_ = false;
    impl_->data = FontFile(path);
    if (!impl_->data) {
        Log::Error("FontFace: cannot open " + path);
        return false;
    }
    const unsigned char* bytes = impl_->data->data();
    // The offset is negative for a face index the file does not have; an empty file gets -1
    // without being parsed.
    int offset = impl_->data->empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, bytes, offset)) {
        Log::Error("FontFace: " + path + " holds no readable face " + std::to_string(faceIndex));
        return false;
    }
    loaded_ = true;
    return true;
}

bool FontFace::HasGlyph(char32_t c) const {
    // Glyph index 0 is the font's missing-glyph shape, so it counts as not having the character.
    return loaded_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)) != 0;
}

float FontFace::Ascent(float emPx) const {
    // Together with the fallback in Descent this fills exactly one em: 0.8 above the baseline and
    // 0.2 below.
    if (!loaded_) return emPx * 0.8f;
    int a, d, g;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    return a * stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
}

// Negative for parts below the baseline, as in the font's own metrics.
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

// The order of the pair matters; a negative result draws the two glyphs closer together.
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
    // The box is relative to the pen position on the baseline with y down, so top is negative for
    // a glyph that rises above the baseline.
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = x0;
    g.top = y0;
    // Characters such as the space have no outline; they get size zero and no pixels.
    if (g.width <= 0 || g.height <= 0) {
        g.width = g.height = 0;
        return g;
    }
    g.alpha.assign(static_cast<size_t>(g.width) * g.height, 0);
    // The third size argument is the row stride; using the width packs the rows without gaps.
    stbtt_MakeCodepointBitmap(&impl_->info, g.alpha.data(), g.width, g.height, g.width, scale, scale,
                              static_cast<int>(c));
    return g;
}

GlyphDistance FontFace::DistanceField(char32_t c, float emPx, int padding) const {
    GlyphDistance g;
    // A padding of 0 would divide by zero below.
    if (!loaded_ || padding < 1) return g;
    float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, emPx);
    // Stored as 128 + distance * (127 / padding), larger inside.
    const float perPixel = 127.0f / static_cast<float>(padding);
    int w = 0, h = 0, x = 0, y = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, scale, static_cast<int>(c), padding, 128, perPixel, &w, &h,
                                               &x, &y);
    // No field is returned for a glyph without an outline, so the result stays empty.
    if (!sdf) return g;
    g.width = w;
    g.height = h;
    g.left = x;
    g.top = y;
    g.distance.resize(static_cast<size_t>(w) * h);
    // Turns the stored bytes back into pixels with the sign reversed, negative inside. With
    // padding 8, perPixel is 15.875: 255 becomes -8, 128 becomes 0 on the outline, and 0 becomes
    // about 8.06.
    for (size_t i = 0; i < g.distance.size(); ++i) g.distance[i] = (128.0f - static_cast<float>(sdf[i])) / perPixel;
    // The library allocated the field, so it is released by the library's own function once
    // copied.
    stbtt_FreeSDF(sdf, nullptr);
    return g;
}

}  // namespace wk
