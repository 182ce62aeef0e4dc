#include "engine/render/ShadowPass.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUniforms.h"

namespace wk {

ShadowVolume ShadowVolumeFor(const Vec3& sunDir, const Vec3& position, const Vec3& forward, float distance,
                             int mapSize) {
    float half = std::max(5.0f, distance * 0.5f);
    Vec3 centre = position + forward * half;
    float reach = half * 4;
    Quat rot = Quat::LookRotation(sunDir, std::fabs(sunDir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    float texel = 2 * half / static_cast<float>(std::max(1, mapSize));
    Vec3 ls = rot.Inverse() * centre;
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    centre = rot * ls;
    Mat4 view = (Mat4::Translate(centre - sunDir * (reach * 0.5f)) * Mat4::Rotate(rot)).Inverse();
    Mat4 proj = Mat4::Ortho(-half, half, -half, half, 0.0f, reach);
    ShadowVolume v;
    v.lightViewProj = proj * view;
    v.shadowMatrix = Mat4::Translate({0.5f, 0.5f, 0.5f}) * Mat4::ScaleM({0.5f, 0.5f, 0.5f}) * v.lightViewProj;
    FrustumPlanes(v.lightViewProj, v.planes);
    return v;
}

bool SeesShadowReceivers(const std::vector<FrameRenderable>& scene, const Camera& camera, const Plane viewPlanes[6],
                         const ShadowVolume& volume) {
    for (const FrameRenderable& f : scene) {
        MeshRenderer* r = f.renderable->asMeshRenderer();
        if (!r || !r->receiveShadows || !camera.DrawsLayer(r->object().layer)) continue;
        bool lit = false;
        for (const auto& m : r->materials) lit = lit || (m && m->shader().rfind("Lit", 0) == 0);
        if (lit && Visible(volume.planes, f.bounds) && Visible(viewPlanes, f.bounds)) return true;
    }
    return false;
}

int DrawShadowCasters(GlDevice& device, const std::vector<FrameRenderable>& scene, const Camera& camera,
                      const ShadowVolume& volume, const Vec3& cameraRight, const Vec3& cameraUp) {
    GlProgram* p = device.Program("Shadow");
    glUseProgram(p->id);
    gl::SetMatrix(*p, "uViewProj", volume.lightViewProj);
    std::vector<Renderable::Part> parts;
    int draws = 0;
    for (const FrameRenderable& f : scene) {
        Renderable* r = f.renderable;
        if (!r->castShadows || !camera.DrawsLayer(r->object().layer) || !Visible(volume.planes, f.bounds)) continue;
        parts.clear();
        r->CollectParts(cameraRight, cameraUp, parts);
        gl::SetMatrix(*p, "uModel", f.model);
        for (const auto& part : parts) {
            if (part.material->IsTransparent()) continue;
            size_t first = 0;
            int count = 0;
            if (!device.BindMesh(*part.mesh, part.submesh, &first, &count)) continue;
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first));
            ++draws;
        }
    }
    return draws;
}

}  // namespace wk
