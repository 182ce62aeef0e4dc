/*
 * Stores skid points in a ring and turns them into a ribbon mesh at most once per LateUpdate. A
 * caller passes the index AddSkidMark returned as lastIndex of the next point, which links points
 * into a strip. Indices keep counting up and are reduced modulo the ring size only to reach a
 * slot. Awake has to size the ring first, because an empty ring refuses marks.
 */
#include "game/karts/Skidmarks.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

namespace wk::game {

namespace {

// The ground type's number, or -1 for a name that is none of them.
int GroundTypeOf(const std::string& aName) {
    static const char* const kTypes[] = {"Tarmac", "Dirt", "Sand", "Snow"};
    for (int i = 0; i < 4; ++i)
        if (aName == kTypes[i]) return i;
    return -1;
}

}  // namespace

void Skidmarks::Awake() {
    skidmarks.assign(static_cast<size_t>(std::max(maxMarks, 1)), markSection{});
    if (auto* renderer = GetComponent<MeshRenderer>(); renderer && !renderer->mesh) {
        renderer->mesh = std::make_shared<Mesh>(object().name);
        renderer->mesh->dynamic = true;
    }
}

int Skidmarks::AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, int lastIndex,
                           const std::string& aGroundType) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0 || skidmarks.empty()) return -1;
    const int ring = static_cast<int>(skidmarks.size());
    markSection& c = skidmarks[static_cast<size_t>(numMarks % ring)];
    // An unknown name leaves the slot's earlier type in place, which is 0 in a slot not used
    // before.
    if (int type = GroundTypeOf(aGroundType); type >= 0) c.groundType = type;
    c.pos = pos + normal * groundOffset;
    c.normal = normal;
    c.intensity = intensity;
    c.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& l = skidmarks[static_cast<size_t>(lastIndex % ring)];
        // Points across the direction of travel: moving along +Z on flat ground gives (-1, 0, 0),
        // so at the default width of 0.4 posl lies 0.2 towards -X.
        Vec3 x = Cross(c.pos - l.pos, normal).Normalized();
        SetRibbonEdges(c, c.pos, x, markWidth);
        // The strip's first point takes its edges from the second.
        if (l.lastIndex == -1) SetRibbonEdges(l, c.pos, x, markWidth);
    }
    updated = true;
    return numMarks++;
}

void Skidmarks::LateUpdate() {
    if (!updated) return;
    updated = false;
    RebuildMesh();
}

Mesh* Skidmarks::OwnMesh() {
    auto* renderer = GetComponent<MeshRenderer>();
    return renderer ? renderer->mesh.get() : nullptr;
}

void Skidmarks::RebuildMesh() {
    Mesh* mesh = OwnMesh();
    if (!mesh) return;
    mesh->Clear();
    std::vector<uint32_t> triangles;
    const int ring = static_cast<int>(skidmarks.size());
    const int count = std::min(numMarks, ring);
    for (int i = 0; i < count; ++i) {
        // With 70 marks in a ring of 64 the slots hold marks 6 to 69, and a quad is drawn only
        // where the previous mark is 7 or later.
        const markSection& c = skidmarks[static_cast<size_t>(i)];
        // The previous point must still be in the ring.
        if (c.lastIndex == -1 || c.lastIndex <= numMarks - maxMarks) continue;
        const markSection& l = skidmarks[static_cast<size_t>(c.lastIndex % ring)];
        // Sand, type 2, takes the texture from 0.5 to 0.75.
        float u = 0.25f * static_cast<float>(c.groundType);
        AppendRibbonQuad(*mesh, triangles, l, c, Color(0, 0, 0, l.intensity), Color(0, 0, 0, c.intensity), u, u + 0.25f);
    }
    mesh->SetTriangles(std::move(triangles));
    mesh->MarkChanged();
}

}  // namespace wk::game
