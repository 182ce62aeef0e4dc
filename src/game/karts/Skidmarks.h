#pragma once
// Skid marks of one wheel: a fixed ring of mark points that the newest mark
// overwrites once it is full, rebuilt into a ribbon mesh (black, alpha from
// each point's intensity) after the frame's updates whenever marks were
// added. A point that follows another of the same strip forms a quad with
// it; each ground type draws with its own quarter of the mark texture.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace wk::game {

// One point of a ribbon strip with its left and right edges.
struct markSection {
    int groundType = 0;  // 0 "Tarmac", 1 "Dirt", 2 "Sand", 3 "Snow"
    Vec3 pos;
    Vec3 normal;
    Vec4 tangent;
    Vec3 posl;
    Vec3 posr;
    float intensity = 0;
    int lastIndex = -1;  // index of the previous point of the strip, -1 for none
};

// Gives s the edges of a ribbon of aWidth across x at aCentre, and x as tangent.
template <class Section>
void SetRibbonEdges(Section& s, const Vec3& aCentre, const Vec3& x, float aWidth) {
    s.posl = aCentre + x * (aWidth * 0.5f);
    s.posr = aCentre - x * (aWidth * 0.5f);
    s.tangent = Vec4(x.x, x.y, x.z, 1);
}

// Appends one quad from the previous point l to the point c: vertices l.posl,
// l.posr, c.posl, c.posr, colours and texture coordinates in the same order,
// triangles (0, 2, 1) and (2, 3, 1) of the four.
template <class Section>
void AppendRibbonQuad(Mesh& aMesh, std::vector<uint32_t>& aTriangles, const Section& l, const Section& c,
                      const Color& aColorL, const Color& aColorC, float aU0, float aU1);

class Skidmarks : public Behaviour {
public:
    int maxMarks = 64;
    float markWidth = 0.4f;
    float groundOffset = 0.02f;
    float minDistance = 0.1f;  // not consulted here
    int indexShift = 0;
    int numMarks = 0;
    std::vector<markSection> skidmarks;
    bool updated = false;

    // On creation: the ring, and an empty mesh for the renderer that has none.
    void Awake() override;
    // After the frame's updates: the mesh again when marks were added.
    void LateUpdate() override;

    // Adds a mark continuing the strip whose previous point is lastIndex
    // (-1 starts a strip); returns the new mark's index, or -1 for a
    // negative intensity.
    int AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, int lastIndex,
                    const std::string& aGroundType);
    void RebuildMesh();

private:
    Mesh* OwnMesh();
};

template <class Section>
void AppendRibbonQuad(Mesh& aMesh, std::vector<uint32_t>& aTriangles, const Section& l, const Section& c,
                      const Color& aColorL, const Color& aColorC, float aU0, float aU1) {
    const uint32_t k = static_cast<uint32_t>(aMesh.vertices.size());
    aMesh.vertices.insert(aMesh.vertices.end(), {l.posl, l.posr, c.posl, c.posr});
    aMesh.normals.insert(aMesh.normals.end(), {l.normal, l.normal, c.normal, c.normal});
    aMesh.colors.insert(aMesh.colors.end(), {aColorL, aColorL, aColorC, aColorC});
    aMesh.uv.insert(aMesh.uv.end(), {Vec2{aU0, 0}, Vec2{aU1, 0}, Vec2{aU0, 1}, Vec2{aU1, 1}});
    aTriangles.insert(aTriangles.end(), {k, k + 2, k + 1, k + 2, k + 3, k + 1});
}

}  // namespace wk::game
