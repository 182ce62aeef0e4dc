#pragma once
// One TrueType face (a .ttf, or one face of a .ttc collection), read with
// stb_truetype. Sizes are em sizes in pixels, so faces of a fallback chain
// line up at the same size.
#include <memory>
#include <string>
#include <vector>

namespace wk {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;        // offset of the top-left pixel from the pen, y down
    std::vector<unsigned char> alpha;
};

// Signed distances around a glyph in pixels (negative inside), `padding`
// pixels beyond its outline on every side; left/top as for GlyphBitmap.
struct GlyphDistance {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<float> distance;
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False (with a logged error naming the file) when the file cannot be read.
    bool Load(const std::string& path, int faceIndex = 0);
    bool Loaded() const { return loaded_; }
    const std::string& path() const { return path_; }

    bool HasGlyph(char32_t c) const;
    // Ascent (positive, up) and descent (negative) at the em size.
    float Ascent(float emPx) const;
    float Descent(float emPx) const;
    float LineGap(float emPx) const;
    float Advance(char32_t c, float emPx) const;
    float Kerning(char32_t a, char32_t b, float emPx) const;
    GlyphBitmap Rasterize(char32_t c, float emPx) const;
    // Distances reach `padding` pixels out (and in); further ones are clamped.
    GlyphDistance DistanceField(char32_t c, float emPx, int padding) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
    std::string path_;
};

}  // namespace wk
