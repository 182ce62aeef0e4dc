/*
 * Gives a material its drawing state from its shader's name and looks up its named properties. The
 * constructor goes through SetShader, which matches the name against a table of prefixes; the
 * getters read one map per kind of property and answer a default for names that were never set.
 */
#include "engine/render/Material.h"

namespace wk {
namespace {
// The state a shader starts with when its name begins with `prefix`.
struct ShaderDefaults {
    const char* prefix;
    int queue;
    BlendMode blend;
    CullMode cull;
    bool zWrite;
    bool zTest;
};
// By shader name or name prefix; the first match wins.
constexpr ShaderDefaults kDefaults[] = {
    {"Sky", RenderQueue::Background, BlendMode::Opaque, CullMode::Off, false, true},
    {"Particle/Additive", RenderQueue::Transparent, BlendMode::Additive, CullMode::Off, false, true},
    {"Particle/", RenderQueue::Transparent, BlendMode::Alpha, CullMode::Off, false, true},
    {"Ribbon", RenderQueue::Transparent, BlendMode::Alpha, CullMode::Off, false, true},
    {"Unlit/Transparent", RenderQueue::Transparent, BlendMode::Alpha, CullMode::Back, false, true},
    {"Interface", RenderQueue::Overlay, BlendMode::Alpha, CullMode::Off, false, false},
    {"ImageEffect/", RenderQueue::Overlay, BlendMode::Opaque, CullMode::Off, false, false},
};
}  // namespace

Material::Material(std::string shaderName) { SetShader(std::move(shaderName)); }

// Replaces the drawing state, including fields changed by hand, but leaves the properties alone,
// so colours and textures survive a change of shader.
void Material::SetShader(const std::string& shaderName) {
    shader_ = shaderName;
    // The state for names the table does not list, such as "Lit"; without this reset a former
    // shader's state would remain.
    renderQueue = RenderQueue::Geometry;
    blend = BlendMode::Opaque;
    cull = CullMode::Back;
    zWrite = true;
    zTest = true;
    // Table order matters: "Particle/Additive" also starts with "Particle/", so the longer prefix
    // has to come first to get additive blending. Plain "Unlit" is shorter than
    // "Unlit/Transparent", does not match it and stays opaque.
    for (const auto& d : kDefaults)
        if (shader_.rfind(d.prefix, 0) == 0) {
            renderQueue = d.queue;
            blend = d.blend;
            cull = d.cull;
            zWrite = d.zWrite;
            zTest = d.zTest;
            break;
        }
}

float Material::GetFloat(const std::string& prop, float fallback) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& prop, Color fallback) const {
    auto it = colors_.find(prop);
    return it == colors_.end() ? fallback : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? nullptr : it->second;
}

Vec2 Material::GetTextureOffset(const std::string& prop) const {
    auto it = offsets_.find(prop);
    return it == offsets_.end() ? Vec2{0, 0} : it->second;
}

Vec2 Material::GetTextureScale(const std::string& prop) const {
    auto it = scales_.find(prop);
    return it == scales_.end() ? Vec2{1, 1} : it->second;
}

// A texture offset or scale alone does not count as a property.
bool Material::HasProperty(const std::string& prop) const {
    return floats_.count(prop) || colors_.count(prop) || textures_.count(prop);
}

}  // namespace wk
