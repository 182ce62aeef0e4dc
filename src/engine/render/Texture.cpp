/*
 * Keeps a picture in memory as RGBA bytes, four to a pixel with the top row first, and builds such
 * pictures from raw pixels, encoded bytes or files. FromFile hands its bytes to FromEncoded, which
 * hands decoded pixels to FromPixels; a failure at any stage is logged and still yields a named
 * texture, not null. Edits are announced by raising version_, and released_ marks pixels given up
 * while the size stays known.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

namespace wk {
namespace {
// Adding 0.5 makes the cast round to nearest: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, Color fill) { Resize(width, height, fill); }

// Negative sizes become 0. The old contents are lost, and Fill raises the version.
void Texture::Resize(int width, int height, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    released_ = false;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    Fill(fill);
}

void Texture::Fill(Color c) {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(c.r);
        pixels_[i + 1] = ToByte(c.g);
        pixels_[i + 2] = ToByte(c.b);
        pixels_[i + 3] = ToByte(c.a);
    }
    ++version_;
}

// Leaves version_ alone, so a run of edits needs one Apply at the end to count as a change.
// Positions outside the picture are ignored, whereas GetPixel clamps them.
void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || released_) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
}

void Texture::Apply() {
    ++version_;
    // Released pixels count as present again only when the buffer has been refilled to its full
    // size.
    if (pixels_.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) released_ = false;
}

void Texture::ReleasePixels() {
    std::vector<uint8_t>().swap(pixels_);  // frees the memory, unlike clear()
    released_ = true;
}

Color Texture::GetPixel(int x, int y) const {
    // Magenta stands in for pixels that are absent, which also makes Sample return magenta after a
    // release.
    if (width_ <= 0 || height_ <= 0 || released_) return {1, 0, 1, 1};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color::Bytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

Color Texture::Sample(float u, float v) const {
    if (width_ <= 0 || height_ <= 0) return {1, 0, 1, 1};
    auto wrap = [&](int i, int n) {
        if (wrapMode == TextureWrap::Clamp) return std::clamp(i, 0, n - 1);
        // The second modulo brings negative indices into range: -1 with n = 4 gives -1, then 3.
        return ((i % n) + n) % n;
    };
    // v = 0 is the bottom row, as GL samples it.
    float fx = u * static_cast<float>(width_) - 0.5f;
    float fy = (1.0f - v) * static_cast<float>(height_) - 0.5f;
    // Uses floor because a cast truncates toward zero. At u = 0 and width 4, fx is -0.5, so x0 is
    // -1 and tx 0.5: repeating blends columns 3 and 0 equally, clamping takes column 0 twice.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Color a = GetPixel(wrap(x0, width_), wrap(y0, height_)), b = GetPixel(wrap(x0 + 1, width_), wrap(y0, height_));
    Color c = GetPixel(wrap(x0, width_), wrap(y0 + 1, height_)), d = GetPixel(wrap(x0 + 1, width_), wrap(y0 + 1, height_));
    return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

std::shared_ptr<Texture> Texture::FromPixels(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    // The sign tests come first, as a negative size cast to size_t would turn into a huge number.
    if (width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        t->width_ = width;
        t->height_ = height;
        t->pixels_ = std::move(rgba);
    } else {
        Log::Error("Texture '" + name + "': " + std::to_string(rgba.size()) + " bytes do not make " +
                   std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
    }
    return t;
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::string& name, const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image return RGBA whatever the source holds, so the copy below can
    // rely on four bytes a pixel; n only receives the source's own channel count.
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture '" + name + "' cannot be decoded: " + (bytes.empty() ? "no data" : stbi_failure_reason()));
        auto t = std::make_shared<Texture>();
        t->name = name;
        return t;
    }
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return FromPixels(name, w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
    else Log::Error("Texture file '" + path + "' cannot be opened");
    // Reading through istreambuf_iterator does not set the stream's state flags, so this is true
    // only when opening failed. An empty file goes on to FromEncoded and is reported there as
    // having no data.
    if (!in) {
        auto t = std::make_shared<Texture>();
        t->name = path;
        return t;
    }
    return FromEncoded(path, bytes);
}

RenderTexture::RenderTexture(int width, int height, int depthBits, bool cube) : depthBits_(depthBits), cube_(cube) {
    width_ = std::max(1, width);
    // Cube faces must be square, so a cube takes its height from the width.
    height_ = std::max(1, cube ? width : height);
    mipmaps = false;
    wrapMode = TextureWrap::Clamp;
}

}  // namespace wk
