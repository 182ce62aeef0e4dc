/*
 * Copies the meshes under a root into world-space triangles once, then answers segment queries
 * from that copy. The constructor does all the transforming and boxing; a query rejects whole
 * pieces by their box and tests triangles only in the rest, stopping at the first hit. Objects
 * that move or meshes that change afterwards aren't noticed, so a new TrackSight is needed for
 * them.
 */
#include "content/tracks/TrackSight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace wk::content {
namespace {

// The segment p + t d, t in [0, 1], against the box (slabs).
bool SegmentHitsBox(const Vec3& p, const Vec3& d, const Vec3& mn, const Vec3& mx) {
    float t0 = 0, t1 = 1;
    const float o[3] = {p.x, p.y, p.z}, v[3] = {d.x, d.y, d.z}, lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
    for (int k = 0; k < 3; ++k) {
        // Parallel to this pair of faces, the division below would blow up. The segment either
        // lies between them throughout or misses the box.
        if (std::fabs(v[k]) < 1e-9f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return false;
            continue;
        }
        float a = (lo[k] - o[k]) / v[k], b = (hi[k] - o[k]) / v[k];
        // A negative direction meets the far face first: from 5 with step -10 against 0 to 2, the
        // pair is 0.5 and 0.3 until swapped.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Moeller-Trumbore, both faces, t in (0, 1).
bool SegmentHitsTriangle(const Vec3& p, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 h = Cross(d, e2);
    const float det = Dot(e1, h);
    // Near zero, the segment is parallel to the triangle or the triangle has no area.
    if (std::fabs(det) < 1e-9f) return false;
    const float inv = 1.0f / det;
    const Vec3 s = p - a;
    const float u = Dot(s, h) * inv;
    if (u < 0 || u > 1) return false;
    const Vec3 q = Cross(s, e1);
    const float v = Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    const float t = Dot(e2, q) * inv;
    // Leaves out both ends, so a surface that an end point touches doesn't block the view.
    return t > 1e-4f && t < 1 - 1e-4f;
}

}  // namespace

TrackSight::TrackSight(const Object& aRoot) {
    for (const MeshRenderer* r : aRoot.GetComponentsInChildren<MeshRenderer>(true)) {
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->vertices.empty()) continue;
        // The same matrix for every vertex: made once, not once a vertex.
        const Mat4 toWorld = r->object().transform().LocalToWorld();
        Piece piece;
        // Starts inside out so that the first vertex sets both corners.
        piece.min = Vec3{1e30f, 1e30f, 1e30f};
        piece.max = Vec3{-1e30f, -1e30f, -1e30f};
        std::vector<Vec3> world;
        world.reserve(mesh->vertices.size());
        for (const Vec3& v : mesh->vertices) {
            const Vec3 w = toWorld.MultiplyPoint3x4(v);
            world.push_back(w);
            piece.min = {std::min(piece.min.x, w.x), std::min(piece.min.y, w.y), std::min(piece.min.z, w.z)};
            piece.max = {std::max(piece.max.x, w.x), std::max(piece.max.y, w.y), std::max(piece.max.z, w.z)};
        }
        for (int s = 0; s < mesh->SubMeshCount(); ++s)
            for (uint32_t i : mesh->Triangles(s))
                if (i < world.size()) piece.corners.push_back(world[i]);
        // Drops an incomplete last triangle: 8 corners become 6.
        piece.corners.resize(piece.corners.size() / 3 * 3);
        if (!piece.corners.empty()) pPieces.push_back(std::move(piece));
    }
}

bool TrackSight::Clear(const Vec3& aFrom, const Vec3& aTo) const {
    const Vec3 d = aTo - aFrom;
    for (const Piece& piece : pPieces) {
        if (!SegmentHitsBox(aFrom, d, piece.min, piece.max)) continue;
        for (size_t i = 0; i + 2 < piece.corners.size(); i += 3)
            if (SegmentHitsTriangle(aFrom, d, piece.corners[i], piece.corners[i + 1], piece.corners[i + 2]))
                return false;
    }
    return true;
}

size_t TrackSight::TriangleCount() const {
    size_t n = 0;
    for (const Piece& p : pPieces) n += p.corners.size() / 3;
    return n;
}

}  // namespace wk::content
