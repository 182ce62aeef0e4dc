#pragma once
// RGBA8 textures made in code or decoded from PNG bytes, and render targets
// (a 2D colour target or a cube map, each with an optional depth buffer).
// Pixels are stored top row first. Call Apply() after editing the pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/GpuResource.h"

namespace wk {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::White());
    AssetKind Kind() const override { return AssetKind::Texture; }

    // Decodes PNG (or any stb_image format) bytes; on failure logs the name
    // and returns a missing texture (drawn magenta).
    static std::shared_ptr<Texture> FromEncoded(const std::string& name, const std::vector<uint8_t>& bytes);
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    // Tightly packed RGBA8 rows, top row first.
    static std::shared_ptr<Texture> FromPixels(const std::string& name, int width, int height,
                                               std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    // No pixels and not a render target: drawn magenta, logged once.
    bool Missing() const { return !IsRenderTarget() && (width_ <= 0 || height_ <= 0); }
    virtual bool IsRenderTarget() const { return false; }
    virtual bool IsCube() const { return false; }

    void Resize(int width, int height, Color fill = Color::White());
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Linear filtered sample at texture coordinates (wrap mode applied).
    Color Sample(float u, float v) const;
    void Fill(Color c);
    std::vector<uint8_t>& Pixels() { return pixels_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    void Apply();
    unsigned long long Version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrap wrapMode = TextureWrap::Repeat;
    bool mipmaps = true;
    // Frees the pixels once the renderer has them on the GPU, for textures
    // nothing reads back; a released texture samples as magenta until new
    // pixels are given (Pixels() then Apply()).
    bool releaseAfterUpload = false;
    bool Released() const { return released_; }
    void ReleasePixels();

    mutable GpuSlot gpu;
    bool missingLogged = false;

protected:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    unsigned long long version_ = 1;
    bool released_ = false;
};

// A texture the renderer draws into: a camera's target texture, or the cube
// map of a reflection probe.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, bool cube = false);
    bool IsRenderTarget() const override { return true; }
    bool IsCube() const override { return cube_; }
    int depthBits() const { return depthBits_; }

private:
    int depthBits_;
    bool cube_;
};

}  // namespace wk
