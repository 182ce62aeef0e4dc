/*
 * Steps particles on the processor and turns them into one mesh of quads for the camera at hand.
 * Update runs Simulate, which ages, moves and removes particles and then spawns new ones through
 * Emit. CollectParts later filters the survivors into `drawn_` and rebuilds `mesh_` from them.
 * Corners are written in world space, which is why WorldMatrix is the identity.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/QualitySettings.h"

namespace wk {
namespace {
// Particles draw their own random numbers so that they never disturb the
// game's seeded sequence.
float Next01(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits over 2^24 fit a float exactly, so the result is at least 0 and stays below
    // 1.
    return static_cast<float>(s >> 8) / 16777216.0f;
}
uint32_t gSeed = 0x2545F491u;
}  // namespace

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Seed 0 stands for "not seeded yet"; setting the lowest bit keeps the new seed from being 0.
    // Stepping `gSeed` gives systems different sequences.
    if (seed_ == 0) seed_ = (gSeed += 0x9E3779B9u) | 1u;
    Particle p;
    // The square root spreads directions over the cone's area instead of crowding them at its
    // axis: with a cone of 25 degrees, a draw of 0.25 gives 12.5 degrees.
    float theta = std::min(coneAngle, 180.0f) * kDeg2Rad * std::sqrt(Next01(seed_));
    float phi = 2 * kPi * Next01(seed_);
    Vec3 dir{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    Vec3 offset;
    if (shapeRadius > 0) {
        Vec3 r{Next01(seed_) * 2 - 1, Next01(seed_) * 2 - 1, Next01(seed_) * 2 - 1};
        offset = r * shapeRadius;
    }
    float speed = startSpeed * (1 + speedRandomness * (Next01(seed_) * 2 - 1));
    // The floor keeps the division by `lifetime` in BuildMesh away from zero.
    p.lifetime = std::max(0.01f, startLifetime * (1 + lifetimeRandomness * (Next01(seed_) * 2 - 1)));
    p.rotation = 360 * Next01(seed_);
    p.sizeScale = 0.8f + 0.4f * Next01(seed_);
    if (worldSpace) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().Rotation() * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec3 gravity = Vec3{0, -9.81f, 0} * gravityModifier;
    // Local particles move in the object's space, so the world's downward pull is turned into it
    // first.
    if (!worldSpace) gravity = transform().InverseTransformDirection(gravity);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The clamp makes a long step stop a particle
    // rather than reverse it.
    float keep = std::max(0.0f, 1 - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and `i` stays put so that it is stepped too. This
            // changes the order of the particles.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting && emissionRate > 0) {
        // The fraction left over is carried on: at 10 per second and steps of 0.016 s the seventh
        // step reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += emissionRate * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime); }

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::BuildMesh(const Vec3& right, const Vec3& up) { BuildMesh(right, up, 1); }

void ParticleSystem::BuildMesh(const Vec3& right, const Vec3& up, float fraction) {
    mesh_.dynamic = true;
    // Which particles a fraction below 1 keeps: each particle's random size
    // factor (uniform in 0.8..1.2) decides, so a particle stays drawn or
    // hidden for its whole life. Small systems keep all.
    drawn_.clear();
    // At fraction 0.5 a size factor of 0.9 maps to 0.25 and is drawn, while 1.1 maps to 0.75 and
    // is left out. The pointers hold only until `particles_` changes.
    for (const Particle& p : particles_)
        if (fraction >= 1 || particles_.size() <= kAlwaysDrawn || (p.sizeScale - 0.8f) / 0.4f < fraction)
            drawn_.push_back(&p);
    size_t n = drawn_.size();
    mesh_.vertices.resize(n * 4);
    mesh_.normals.assign(n * 4, Cross(up, right).Normalized());
    mesh_.uv.resize(n * 4);
    mesh_.colors.resize(n * 4);
    std::vector<uint32_t> idx(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = *drawn_[i];
        float t = p.age / p.lifetime;
        float half = 0.5f * p.sizeScale * (startSize + (endSize - startSize) * t);
        Color c = Lerp(startColor, endColor, t);
        float s = std::sin(p.rotation * kDeg2Rad), co = std::cos(p.rotation * kDeg2Rad);
        // Turns the camera's axes by the particle's rotation: at 90 degrees `r` points along up
        // and `u` along minus right.
        Vec3 r = (right * co + up * s) * half, u = (up * co - right * s) * half;
        Vec3 centre = WorldPosition(p);
        size_t v = i * 4;
        mesh_.vertices[v] = centre - r + u;
        mesh_.vertices[v + 1] = centre + r + u;
        mesh_.vertices[v + 2] = centre + r - u;
        mesh_.vertices[v + 3] = centre - r - u;
        mesh_.uv[v] = {0, 1};
        mesh_.uv[v + 1] = {1, 1};
        mesh_.uv[v + 2] = {1, 0};
        mesh_.uv[v + 3] = {0, 0};
        for (int k = 0; k < 4; ++k) mesh_.colors[v + static_cast<size_t>(k)] = c;
        uint32_t b = static_cast<uint32_t>(v);
        uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(q, q + 6, idx.begin() + static_cast<long>(i * 6));
    }
    mesh_.SetTriangles(std::move(idx));
    mesh_.MarkChanged();
}

void ParticleSystem::CollectParts(const Vec3& right, const Vec3& up, std::vector<Part>& out) {
    if (particles_.empty() || !material) return;
    BuildMesh(right, up, QualitySettings::Current().particleFraction);
    if (drawn_.empty()) return;
    out.push_back({&mesh_, 0, material.get()});
}

Bounds ParticleSystem::WorldBounds() const {
    if (particles_.empty()) return {transform().Position(), {}};
    Bounds b{WorldPosition(particles_[0]), {}};
    for (const auto& p : particles_) b.Encapsulate(WorldPosition(p));
    // A quad's half edge is at most 0.6 of its size, so a turned corner reaches about 0.85 of it;
    // padding by the full size covers that.
    float pad = std::max(startSize, endSize);
    b.extents += Vec3{pad, pad, pad};
    return b;
}

}  // namespace wk
