/*
 * Turns small functions of (u, v) into textures, and plain settings into materials and particle
 * emitters. The spark and puff shapes are alpha masks run through Paint, and a material can carry
 * such a texture to AddEmitter. There the parent's rotation is cancelled, so an effect can be
 * described in one upright frame. ParticleBurst acts later, on emitters that already hang below
 * its object.
 */
#include "content/karts/EffectKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace wk::content {

// Samples at pixel centres, so u and v stay strictly inside 0 ... 1: a width of 64 gives u from
// 0.0078 to 0.992.
std::shared_ptr<Texture> Paint(const std::string& aName, int aWidth, int aHeight,
                               const std::function<Color(float, float)>& aPixel) {
    auto t = std::make_shared<Texture>(aWidth, aHeight);
    t->name = aName;
    for (int y = 0; y < aHeight; ++y)
        for (int x = 0; x < aWidth; ++x)
            t->SetPixel(x, y, aPixel((static_cast<float>(x) + 0.5f) / static_cast<float>(aWidth),
                                     (static_cast<float>(y) + 0.5f) / static_cast<float>(aHeight)));
    t->Apply();
    return t;
}

// Repeatable noise in 0 ... 1, both ends included. The arithmetic is unsigned because it is meant
// to wrap, which signed overflow may not do.
float Hash(int a, int b) {
    unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

std::shared_ptr<Texture> SparkTexture() {
    return Paint("KartSpark", 64, 64, [](float u, float v) {
        float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
        float core = std::clamp(1 - r / 0.22f, 0.0f, 1.0f);
        float glow = std::pow(std::clamp(1 - r, 0.0f, 1.0f), 2.5f) * 0.7f;
        float rays = std::max(std::clamp(1 - std::fabs(x) / 0.06f, 0.0f, 1.0f),
                              std::clamp(1 - std::fabs(y) / 0.06f, 0.0f, 1.0f)) *
                     std::clamp(1 - r, 0.0f, 1.0f);
        return Color(1, 1, 1, std::min(1.0f, core + glow + rays));
    });
}

std::shared_ptr<Texture> PuffTexture() {
    return Paint("SmokePuff", 64, 64, [](float u, float v) {
        float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x);
        // Whole multiples of the angle keep the outline closed where atan2 jumps from pi to -pi.
        // The sum stays within 0.83 ... 0.97, so the puff ends inside the texture and the division
        // below is by a positive number.
        float edge = 0.9f + 0.04f * std::sin(a * 3) + 0.03f * std::sin(a * 2 + 1);
        float alpha = std::clamp((edge - r) / edge, 0.0f, 1.0f);
        return Color(1, 1, 1, alpha * alpha * (3 - 2 * alpha));
    });
}

std::shared_ptr<Material> MakeMaterial(const std::string& aName, const std::string& aShader, Color aTint,
                                       std::shared_ptr<Texture> aTexture) {
    auto m = std::make_shared<Material>(aShader);
    m->name = aName;
    m->SetColor(aTint);
    if (aTexture) m->SetMainTexture(std::move(aTexture));
    return m;
}

ParticleSystem* AddEmitter(Engine& e, Object& aParent, const Quat& aParentRotation, const Emitter& d,
                           std::shared_ptr<Material> aMaterial) {
    Object* o = e.CreateObject("Emitter", &aParent);
    Quat inverse = aParentRotation.Inverse();
    o->transform().localPosition = inverse * d.position;
    // LookRotation needs an up vector that is not parallel to the direction, so within about 18
    // degrees of vertical (cosine 0.95) forward takes its place.
    Vec3 up = std::fabs(d.direction.Normalized().y) > 0.95f ? Vec3::Forward() : Vec3::Up();
    o->transform().localRotation = inverse * Quat::LookRotation(d.direction.Normalized(), up);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->emissionRate = d.rate;
    ps->startLifetime = d.lifetime;
    ps->startSpeed = d.speed;
    ps->coneAngle = d.cone;
    ps->shapeRadius = d.radius;
    ps->startSize = d.startSize;
    ps->endSize = d.endSize;
    ps->startColor = d.startColor;
    ps->endColor = d.endColor;
    ps->gravityModifier = d.gravity;
    ps->drag = d.drag;
    ps->worldSpace = d.worldSpace;
    ps->maxParticles = d.maxParticles;
    ps->castShadows = false;
    ps->material = std::move(aMaterial);
    return ps;
}

void ParticleBurst::Start() {
    for (ParticleSystem* ps : object().GetComponentsInChildren<ParticleSystem>(true)) {
        // The steady rate is turned off first, leaving the burst alone. The count applies per
        // emitter: two emitters with 20 ask for 40 particles.
        ps->emitting = false;
        ps->Emit(count);
    }
}

}  // namespace wk::content
