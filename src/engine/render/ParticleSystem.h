#pragma once
// Simple CPU particles drawn as camera-facing quads. Emission by rate and by
// bursts, a lifetime, a start speed within a cone around the object's
// forward, size and colour interpolated over each particle's life, gravity,
// and world or local simulation space. It simulates in Update, headless too.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace wk {

class ParticleSystem : public Renderable {
public:
    struct Particle {
        Vec3 position;  // world or local, by simulation space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float rotation = 0;  // degrees about the view axis
        float sizeScale = 1;
    };

    bool emitting = true;       // emission by rate on/off (bursts still work)
    float emissionRate = 10;    // particles per second
    float startLifetime = 1;    // seconds
    float lifetimeRandomness = 0.2f;  // fraction of the lifetime varied at random
    float startSpeed = 2;
    float speedRandomness = 0.3f;
    float coneAngle = 25;       // degrees around forward; 180 is a sphere
    float shapeRadius = 0;      // start positions within this sphere
    float startSize = 0.5f;
    float endSize = 0.5f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float gravityModifier = 0;  // times 9.81 downwards
    float drag = 0;             // velocity lost per second, fraction
    bool worldSpace = true;
    int maxParticles = 200;
    std::shared_ptr<Material> material;

    // Adds `count` particles now (a burst).
    void Emit(int count);
    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    void Clear() { particles_.clear(); }
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the particles by dt seconds; Update calls it with the frame time.
    void Simulate(float dt);
    // Rebuilds the quad mesh facing the given camera axes (world space).
    void BuildMesh(const Vec3& cameraRight, const Vec3& cameraUp);
    // The same with only about `fraction` of the particles (all of them
    // while the system holds few); the renderer passes the quality level's.
    void BuildMesh(const Vec3& cameraRight, const Vec3& cameraUp, float fraction);
    const Mesh& mesh() const { return mesh_; }

    void Update() override;
    void CollectParts(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<Part>& out) override;
    Mat4 WorldMatrix() const override { return Mat4::Identity(); }
    Bounds WorldBounds() const override;

private:
    void Spawn();
    Vec3 WorldPosition(const Particle& p) const;
    static constexpr size_t kAlwaysDrawn = 12;
    std::vector<Particle> particles_;
    std::vector<const Particle*> drawn_;
    float emitCarry_ = 0;
    uint32_t seed_ = 0;
    Mesh mesh_{"Particles"};
};

}  // namespace wk
