/*
 * Keeps a trail of world positions and turns it into a camera-facing strip when the renderer asks
 * for parts. LateUpdate calls Advance, which ages and drops points and adds new ones at the back;
 * CollectParts then rebuilds the mesh from the points for the camera axes it is given. Because the
 * vertices are already in world space, the matrix drawn with is the identity.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace wk {

// New points join the back at age 0 and all age alike, so the oldest is at the front and expiry
// can stop at the first live point. With emitting off the trail still fades away.
void TrailRenderer::Advance(float dt) {
    for (auto& p : points_) p.age += dt;
    while (!points_.empty() && points_.front().age >= time) points_.pop_front();
    if (!emitting) return;
    Vec3 here = transform().Position();
    if (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance) points_.push_back({here, 0});
}

void TrailRenderer::LateUpdate() { Advance(engine().time().deltaTime); }

void TrailRenderer::BuildMesh(const Vec3& right, const Vec3& up) {
    mesh_.dynamic = true;
    mesh_.vertices.clear();
    mesh_.normals.clear();
    mesh_.uv.clear();
    mesh_.colors.clear();
    std::vector<uint32_t> idx;
    size_t n = points_.size();
    if (n >= 2) {
        Vec3 viewAxis = Cross(right, up);
        for (size_t i = 0; i < n; ++i) {
            const Point& p = points_[i];
            // The direction runs from the previous point to the next, clamped at both ends, so
            // neighbouring segments share one edge.
            Vec3 along = points_[std::min(i + 1, n - 1)].position - points_[i == 0 ? 0 : i - 1].position;
            Vec3 side = Cross(along, viewAxis).Normalized();
            // A segment seen end-on has no usable cross product; a unit vector would have squared
            // length 1.
            if (side.SqrMagnitude() < 0.5f) side = right;
            float t = time > 0 ? std::clamp(p.age / time, 0.0f, 1.0f) : 1.0f;
            float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
            Color c = Lerp(startColor, endColor, t);
            float u = static_cast<float>(i) / static_cast<float>(n - 1);
            mesh_.vertices.push_back(p.position - side * half);
            mesh_.vertices.push_back(p.position + side * half);
            mesh_.normals.push_back(-viewAxis);
            mesh_.normals.push_back(-viewAxis);
            mesh_.uv.push_back({u, 0});
            mesh_.uv.push_back({u, 1});
            mesh_.colors.push_back(c);
            mesh_.colors.push_back(c);
            if (i + 1 < n) {
                uint32_t b = static_cast<uint32_t>(i * 2);
                // Point i owns vertices 2i and 2i+1: for i = 1 the triangles are 2,3,5 and 2,5,4.
                for (uint32_t k : {b, b + 1, b + 3, b, b + 3, b + 2}) idx.push_back(k);
            }
        }
    }
    mesh_.SetTriangles(std::move(idx));
    mesh_.MarkChanged();
}

void TrailRenderer::CollectParts(const Vec3& right, const Vec3& up, std::vector<Part>& out) {
    if (points_.size() < 2 || !material) return;
    BuildMesh(right, up);
    out.push_back({&mesh_, 0, material.get()});
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds b{transform().Position(), {}};
    for (const auto& p : points_) b.Encapsulate(p.position);
    float pad = std::max(startWidth, endWidth);
    b.extents += Vec3{pad, pad, pad};
    return b;
}

}  // namespace wk
