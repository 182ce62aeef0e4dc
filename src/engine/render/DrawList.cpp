/*
 * Turns a frame's renderables into two sorted draw lists for one camera. Each renderable must pass
 * the layer mask and the frustum test, and a mesh renderer must also yield a mesh for its
 * distance, before its parts are split by material transparency.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"

namespace wk {

void FrustumPlanes(const Mat4& m, Plane out[6]) {
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            Plane& p = out[i * 2 + s];
            // Adding or subtracting a clip row from the w row gives a plane that is positive
            // inside. The normals are not unit length, so only the sign of a plane's result has
            // meaning.
            p.n = {m(3, 0) + sign * m(i, 0), m(3, 1) + sign * m(i, 1), m(3, 2) + sign * m(i, 2)};
            p.d = m(3, 3) + sign * m(i, 3);
        }
}

bool Visible(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        float dist = Dot(p.n, b.center) + p.d;
        // The box's reach along the normal, in the plane's own scale. A box is rejected only when
        // wholly behind one plane, so some boxes just outside a frustum corner still pass.
        float r = std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y + std::fabs(p.n.z) * b.extents.z;
        if (dist + r < 0) return false;
    }
    return true;
}

void DrawList::Gather(const std::vector<FrameRenderable>& scene, const Camera& camera, const Mat4& viewProj,
                      const Vec3& position, const Vec3& forward, const Vec3& right, const Vec3& up) {
    opaque.clear();
    transparent.clear();
    const QualityLevel& q = QualitySettings::Current();
    Plane planes[6];
    FrustumPlanes(viewProj, planes);
    for (const FrameRenderable& f : scene) {
        Renderable* r = f.renderable;
        if (!camera.DrawsLayer(r->object().layer) || !Visible(planes, f.bounds)) continue;
        const Mesh* lod = nullptr;
        if (auto* mr = r->asMeshRenderer()) {
            lod = mr->MeshAt(Distance(f.bounds.center, position), q.lodBias, q.cullDistanceScale);
            if (!lod) continue;
        }
        parts_.clear();
        r->CollectParts(right, up, parts_);
        // Sorting uses depth along the view direction, unlike the straight-line distance that
        // chose the mesh.
        float dist = Dot(f.bounds.center - position, forward);
        for (auto part : parts_) {
            if (lod) part.mesh = lod;
            (part.material->IsTransparent() ? transparent : opaque).push_back({part, f.model, dist, r->sortingOrder});
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.part.material->renderQueue != b.part.material->renderQueue)
            return a.part.material->renderQueue < b.part.material->renderQueue;
        // Comparing addresses merely groups items of one material; within a group, nearer ones
        // come first.
        if (a.part.material != b.part.material) return a.part.material < b.part.material;
        return a.distance < b.distance;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        // The sorting order outranks the render queue here, and full ties keep the order in which
        // they were gathered.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.part.material->renderQueue != b.part.material->renderQueue)
            return a.part.material->renderQueue < b.part.material->renderQueue;
        return a.distance > b.distance;
    });
}

}  // namespace wk
