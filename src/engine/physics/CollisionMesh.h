#pragma once
// Triangle data of a mesh collider: positions in the collider's local frame,
// three indices per triangle, optional per-vertex texture coordinates and
// optional named submeshes (consecutive triangle ranges).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace wk {

struct CollisionMesh {
    struct Submesh {
        int triangleCount = 0;
        std::string material;
    };

    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<Vec2> uvs;  // empty, or one per position
    std::vector<Submesh> submeshes;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // "" when the data is usable, else what is wrong with it.
    std::string Problem() const;
    // Submesh holding the triangle, walking the ranges in order; -1 beyond the last.
    int SubmeshOf(int triangle) const;
};

}  // namespace wk
