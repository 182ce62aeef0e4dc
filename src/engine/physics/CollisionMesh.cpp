/*
 * Validates triangle data and maps a triangle number to its submesh.
 */
#include "engine/physics/CollisionMesh.h"

namespace wk {

std::string CollisionMesh::Problem() const {
    if (indices.empty()) return "no triangles";
    if (indices.size() % 3 != 0) return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return "index " + std::to_string(i) + " = " + std::to_string(indices[i]) + " is beyond the " +
                   std::to_string(positions.size()) + " positions";
    if (!uvs.empty() && uvs.size() != positions.size())
        return std::to_string(uvs.size()) + " texture coordinates for " + std::to_string(positions.size()) + " positions";
    return "";
}

int CollisionMesh::SubmeshOf(int triangle) const {
    // A negative number, meaning no particular triangle, falls to the first submesh if there is
    // one.
    if (triangle < 0) return submeshes.empty() ? -1 : 0;
    int total = 0;
    for (size_t k = 0; k < submeshes.size(); ++k) {
        // The running total is one past the range's last triangle: with counts 2 and 3, triangle 2
        // fails 2 > 2, passes 5 > 2 and yields 1.
        total += submeshes[k].triangleCount;
        if (total > triangle) return static_cast<int>(k);
    }
    return -1;
}

}  // namespace wk
