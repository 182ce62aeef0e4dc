#pragma once
// Triangle mesh data: positions, normals, texture coordinates and colours per
// vertex, and submeshes of triangle indices (one material each). Triangles
// are clockwise seen from their front, so Cross(b - a, c - a) is the outward
// normal. After changing the arrays call MarkChanged() so that the next draw
// uploads them again (dynamic meshes: skid marks, particles, ribbons).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"

namespace wk {

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) { name = std::move(meshName); }
    AssetKind Kind() const override { return AssetKind::Mesh; }

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // empty: computed per face on upload
    std::vector<Vec2> uv;       // empty: zeros
    std::vector<Color> colors;  // empty: white
    // Frequently rewritten meshes stream their buffers.
    bool dynamic = false;
    // Nothing reads the arrays of this (static) mesh once it is built but
    // the renderer: they are freed when it has been uploaded, or when its
    // renderer starts in an engine that draws nothing. The submeshes' triangle
    // counts and the bounds stay.
    bool freeArraysWhenUploaded = false;
    // Flat faces: each triangle's last vertex (its provoking vertex) holds
    // the face's normal and colour, and no two triangles share their last
    // vertex; the other corners are shared between faces. Drawn with flat
    // attributes, the light of such faces may be computed per vertex.
    bool flatFaces = false;

    int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count) {
        submeshes_.resize(static_cast<size_t>(count < 0 ? 0 : count));
        freed_ = false;
    }
    const std::vector<uint32_t>& Triangles(int submesh = 0) const;
    void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    int TriangleCount() const;
    // Triangles of one submesh; kept when the arrays are freed.
    int TriangleCount(int submesh) const;
    void Clear();

    // Frees the arrays of a mesh marked freeArraysWhenUploaded (see there);
    // nothing for any other. The version stays, so an uploaded copy is kept.
    void FreeArraysIfUploadedOnly();
    bool arraysFreed() const { return freed_; }

    // Smooth normals from the triangles (shared vertices average).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // Call after editing the arrays: recomputes the bounds and schedules an upload.
    void MarkChanged();
    unsigned long long Version() const { return version_; }
    // Index or attribute counts that do not fit: a message naming the mesh, or "".
    std::string Validate() const;

    mutable GpuSlot gpu;

private:
    std::vector<std::vector<uint32_t>> submeshes_{1};
    bool freed_ = false;
    std::vector<int> freedCounts_;  // triangles per submesh, once the arrays are freed
    Bounds bounds_;
    unsigned long long version_ = 1;
};

}  // namespace wk
