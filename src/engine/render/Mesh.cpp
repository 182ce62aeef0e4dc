/*
 * Keeps a mesh's vertex arrays, triangle lists and bounds, together with a version number that
 * rises when the data changes, so that an uploaded copy can be told from a newer one. Once the
 * arrays are freed, triangle counts come from a saved list instead of the indices. Code that
 * writes to the public arrays directly has to finish with MarkChanged, since nothing else notices
 * such edits.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace wk {

const std::vector<uint32_t>& Mesh::Triangles(int submesh) const {
    // Static, so the returned reference stays valid for a submesh that does not exist.
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= SubMeshCount()) return none;
    return submeshes_[static_cast<size_t>(submesh)];
}

// A negative submesh is ignored, and one past the end grows the list, leaving those in between
// empty. The bounds are not touched.
void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    freed_ = false;
    if (submesh >= SubMeshCount()) SetSubMeshCount(submesh + 1);
    submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
    ++version_;
}

int Mesh::TriangleCount() const {
    int n = 0;
    for (int s = 0; s < SubMeshCount(); ++s) n += TriangleCount(s);
    return n;
}

int Mesh::TriangleCount(int submesh) const {
    if (submesh < 0 || submesh >= SubMeshCount()) return 0;
    // The saved counts line up with the submeshes, because changing the number of submeshes also
    // resets freed_.
    if (arraysFreed()) return freedCounts_[static_cast<size_t>(submesh)];
    return static_cast<int>(submeshes_[static_cast<size_t>(submesh)].size() / 3);
}

void Mesh::FreeArraysIfUploadedOnly() {
    if (!freeArraysWhenUploaded || dynamic || arraysFreed()) return;
    std::vector<int> counts;
    // Counted before the index lists are emptied and while freed_ is still false, as TriangleCount
    // would otherwise read the saved counts that are being replaced.
    for (int s = 0; s < SubMeshCount(); ++s) counts.push_back(TriangleCount(s));
    // (Swapped with empty ones: assigning {} would keep the capacity.)
    std::vector<Vec3>().swap(vertices);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uv);
    std::vector<Color>().swap(colors);
    for (auto& t : submeshes_) std::vector<uint32_t>().swap(t);
    freedCounts_ = std::move(counts);
    freed_ = true;
}

void Mesh::Clear() {
    freed_ = false;
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    // One empty submesh remains, as in a new mesh. Flags such as dynamic and flatFaces keep their
    // values.
    submeshes_.assign(1, {});
    bounds_ = {};
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (const auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // A triangle with an index beyond the vertices is skipped here; Validate reports it.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Not normalised yet: its length is twice the triangle's area, so large triangles
            // weigh more in the average at a shared vertex.
            Vec3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) n = n.Normalized();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, not from zero, so a mesh far from the origin does not get a box
    // that reaches back to it.
    Vec3 mn = vertices[0], mx = vertices[0];
    for (const auto& v : vertices) {
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

std::string Mesh::Validate() const {
    size_t n = vertices.size();
    // An empty attribute array is allowed, as it stands for defaults; any other size must equal
    // the vertex count.
    auto bad = [&](size_t count) { return count != 0 && count != n; };
    if (bad(normals.size())) return "Mesh '" + name + "': " + std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices";
    if (bad(uv.size())) return "Mesh '" + name + "': " + std::to_string(uv.size()) + " uvs for " + std::to_string(n) + " vertices";
    if (bad(colors.size())) return "Mesh '" + name + "': " + std::to_string(colors.size()) + " colours for " + std::to_string(n) + " vertices";
    for (size_t s = 0; s < submeshes_.size(); ++s) {
        if (submeshes_[s].size() % 3 != 0) return "Mesh '" + name + "': submesh " + std::to_string(s) + " index count is not a multiple of 3";
        for (uint32_t i : submeshes_[s])
            if (i >= n) return "Mesh '" + name + "': submesh " + std::to_string(s) + " index " + std::to_string(i) + " beyond " + std::to_string(n) + " vertices";
    }
    return "";
}

}  // namespace wk
