#pragma once
// A ribbon that follows an object: a section is dropped at the object's
// position every frame into a fixed ring, the strip lies across the chosen
// axis of the object, and every drawn section fades a little at each
// rebuild until it leaves the trail.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {
class Material;
class Mesh;
}  // namespace wk

namespace wk::game {

struct TrailSection {
    Vec3 pos;
    Vec3 normal;
    Vec4 tangent;
    Vec3 posl;
    Vec3 posr;
    float intensity = 1;
    float colorMod = 1;
    int lastIndex = -1;
};

class TrailScript : public Behaviour {
public:
    enum class Normal { X = 0, Y = 1, Z = 2 };

    int maxSections = 128;
    float markWidth = 0.1f;
    std::shared_ptr<Material> material;
    Normal normal = Normal::Y;
    Ref<Object> followGO;
    Color trailColor = Color::White();
    float trailDecay = 0.1f;
    bool pGeneratingTrail = true;
    bool pFirstSectionInTrail = true;
    int curNextNumSection = 0;
    TrailSection curSection;
    std::vector<TrailSection> trailSections;
    bool updated = false;

    // A new object aGO's name + "Trail" following aGO, drawn with an
    // instance of "Misc/TrailMaterial".
    static TrailScript* AddTrail(Object* aGO);
    static TrailScript* AddTrail(Object* aGO, Normal aNormal);

    bool generatingTrail() const { return pGeneratingTrail; }
    // Turning it back on starts a new strip.
    void SetGeneratingTrail(bool anOn);
    void AddSection(const Vec3& pos, float intensity);

    // Before the first frame: the ring, the renderer and the first section.
    void Start() override;
    // Each frame (not while paused): a section at the followed object.
    void Update() override;
    // After the frame's updates: fades the sections and rebuilds the mesh.
    void LateUpdate() override;
    void RebuildMesh();

private:
    Vec3 Axis() const;
};

}  // namespace wk::game
