#pragma once
// What one view draws: the renderables its camera sees (layer, frustum,
// LOD and cull distances), as opaque parts sorted by queue, material and
// front to back (hidden pixels then fail the depth test early) and
// transparent parts sorted by order, queue and back to front.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderable.h"

namespace wk {

class Camera;

struct Plane {
    Vec3 n;
    float d;
};

// The six planes of a view-projection matrix, normals pointing inwards.
void FrustumPlanes(const Mat4& viewProj, Plane out[6]);
bool Visible(const Plane planes[6], const Bounds& b);

struct DrawItem {
    Renderable::Part part;
    Mat4 model;
    float distance;
    int sortingOrder;
};

// A renderable as the frame found it: drawn (active and enabled), with
// its world matrix and bounds worked out once for every camera.
struct FrameRenderable {
    Renderable* renderable;
    Mat4 model;
    Bounds bounds;
};

struct DrawList {
    std::vector<DrawItem> opaque, transparent;
    // Fills both lists for a camera at `position` looking along `forward`.
    void Gather(const std::vector<FrameRenderable>& scene, const Camera& camera, const Mat4& viewProj,
                const Vec3& position, const Vec3& forward, const Vec3& right, const Vec3& up);

private:
    std::vector<Renderable::Part> parts_;
};

}  // namespace wk
