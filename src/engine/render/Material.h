#pragma once
// A shader by name with named float, colour and texture properties.
// Shaders: "Lit" (flat faces), "Lit/Smooth" (vertex normals), "Lit/Reflective"
// (reads "_Cube", "_Reflectivity"), "Unlit",
// "Sky", "Particle/Alpha", "Particle/Additive", "Ribbon", "Interface",
// "ImageEffect/RadialBlur", "ImageEffect/Copy". "_Color" is the tint and
// "_MainTex" the main texture, with an offset and scale per texture name.
// A material made for a shader takes that shader's blend, queue and depth
// defaults; change the fields afterwards to override them.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace wk {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;  // this and above: sorted back to front
constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material : public Asset {
public:
    explicit Material(std::string shaderName = "Lit");
    AssetKind Kind() const override { return AssetKind::Material; }
    // An independent copy (a renderer's own instance).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& shader() const { return shader_; }
    // Switches the shader and resets blend, queue and depth to its defaults.
    void SetShader(const std::string& shaderName);

    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(const std::string& prop, float fallback = 0) const;
    void SetColor(const std::string& prop, Color c) { colors_[prop] = c; }
    Color GetColor(const std::string& prop, Color fallback = Color::White()) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> t) { textures_[prop] = std::move(t); }
    std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
    void SetTextureOffset(const std::string& prop, Vec2 offset) { offsets_[prop] = offset; }
    Vec2 GetTextureOffset(const std::string& prop) const;
    void SetTextureScale(const std::string& prop, Vec2 scale) { scales_[prop] = scale; }
    Vec2 GetTextureScale(const std::string& prop) const;
    bool HasProperty(const std::string& prop) const;

    // "_Color", "_MainTex" and its offset.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vec2 o) { SetTextureOffset("_MainTex", o); }
    Vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vec2 s) { SetTextureScale("_MainTex", s); }

    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, Color>& Colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }

    int renderQueue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    bool zTest = true;
    bool IsTransparent() const { return renderQueue >= RenderQueue::Transparent; }

private:
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vec2> offsets_;
    std::map<std::string, Vec2> scales_;
};

}  // namespace wk
