/*
 * Fits an orthographic box along the sun to each view, decides which boxes can share a map, and
 * draws casters into that map as depth. Boxes start in ShadowVolumeFor and may grow through
 * MergeShadowVolumes; both end in Finish, which derives size, matrix and planes from the box.
 * ShadowPlan keeps the frame's groups by index, and a later Add can still widen a group, so
 * volumes and texel rectangles are final only once the last camera is in.
 */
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

namespace {

// The matrix, planes and texel counts of a box in the sun's space.
void Finish(ShadowVolume& v) {
    // Rounds rather than truncates, since the division may land just under a whole number and
    // would lose a texel.
    v.width = static_cast<int>(std::lround((v.max.x - v.min.x) / v.texel));
    v.height = static_cast<int>(std::lround((v.max.y - v.min.y) / v.texel));
    // The inverse rotation takes world points into the sun's space first, where min and max are
    // measured; the planes below come from this matrix, so it must be set before them.
    v.lightViewProj =
        Mat4::Ortho(v.min.x, v.max.x, v.min.y, v.max.y, v.min.z, v.max.z) * Mat4::Rotate(v.rotation.Inverse());
    FrustumPlanes(v.lightViewProj, v.planes);
}

}  // namespace

ShadowVolume ShadowVolumeFor(const Vec3& sunDir, const Vec3& position, const Vec3& forward, float distance,
                             int mapSize) {
    ShadowVolume v;
    // Half the side of the box: a distance of 50 gives 25, while 6 gives 5 because of the lower
    // limit.
    float half = std::max(5.0f, distance * 0.5f);
    float reach = half * 4;
    // Under a nearly vertical sun the usual up vector would run almost parallel to the view
    // direction and leave the roll undefined, so another axis takes over.
    v.rotation = Quat::LookRotation(sunDir, std::fabs(sunDir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    v.texel = 2 * half / static_cast<float>(std::max(1, mapSize));
    // Pushed half a side ahead, the box begins about at the camera and ends at the shadow
    // distance. Only x and y are snapped, as depth has no texels.
    Vec3 centre = v.rotation.Inverse() * (position + forward * half);
    centre.x = std::floor(centre.x / v.texel) * v.texel;
    centre.y = std::floor(centre.y / v.texel) * v.texel;
    v.min = {centre.x - half, centre.y - half, centre.z - reach * 0.5f};
    v.max = {centre.x + half, centre.y + half, centre.z + reach * 0.5f};
    Finish(v);
    return v;
}

bool MergeShadowVolumes(const ShadowVolume& a, const ShadowVolume& b, int maxSide, ShadowVolume* merged) {
    const Quat& p = a.rotation;
    const Quat& q = b.rotation;
    // Exact comparison is intended: boxes line up texel for texel only if rotation and texel size
    // are identical.
    if (a.texel != b.texel || p.x != q.x || p.y != q.y || p.z != q.z || p.w != q.w) return false;
    ShadowVolume m = a;
    m.min = {std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)};
    m.max = {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)};
    Finish(m);
    // With two 1024 maps, a shift of 300 texels on both axes gives 1324 x 1324 = 1752976, under
    // the 2097152 apart, so they merge; a shift of 500 gives 2322576 and is refused. Both inputs
    // are read before the result is written, so `merged` may point at one of them, as
    // ShadowPlan::Add does; a refusal leaves it untouched.
    const long long apart = static_cast<long long>(a.width) * a.height + static_cast<long long>(b.width) * b.height;
    if (m.width > maxSide || m.height > maxSide || static_cast<long long>(m.width) * m.height > apart) return false;
    *merged = m;
    return true;
}

Mat4 ShadowTextureMatrix(const ShadowVolume& v, int textureSize) {
    const float size = static_cast<float>(std::max(1, textureSize));
    // Clip space -1..1 lands on 0..width/size: 1024 texels in a 2048 texture give sx = 0.25, so x
    // covers 0..0.5. Depth goes to 0..1.
    const float sx = 0.5f * static_cast<float>(v.width) / size, sy = 0.5f * static_cast<float>(v.height) / size;
    return Mat4::Translate({sx, sy, 0.5f}) * Mat4::ScaleM({sx, sy, 0.5f}) * v.lightViewProj;
}

bool SeesShadowReceivers(const std::vector<FrameRenderable>& scene, const Camera& camera, const Plane viewPlanes[6],
                         const ShadowVolume& volume) {
    for (const FrameRenderable& f : scene) {
        MeshRenderer* r = f.renderable->asMeshRenderer();
        if (!r || !r->receiveShadows || !camera.DrawsLayer(r->object().layer)) continue;
        bool lit = false;
        // One material whose shader name begins with "Lit" is enough, and empty material slots are
        // passed over.
        for (const auto& m : r->materials) lit = lit || (m && m->shader().rfind("Lit", 0) == 0);
        if (lit && Visible(volume.planes, f.bounds) && Visible(viewPlanes, f.bounds)) return true;
    }
    return false;
}

// 181/128 is close to the square root of 2, hence about double the area, cut down to a multiple of
// 64: 1024 gives 1448, then 1408. The max keeps small maps, which the cut could take to 0, at
// their own size.
int SharedShadowSide(int mapSize) { return std::max(mapSize, mapSize * 181 / 128 / 64 * 64); }

bool RenderShadowMap(GlDevice& device, const std::vector<FrameRenderable>& scene, const Camera& camera,
                     const ShadowVolume& volume, int mapSize, const Vec3& cameraRight, const Vec3& cameraUp,
                     int* draws) {
    // A map shared by views may need a larger texture; one that grew for
    // them is kept while it stays within the shared size.
    const int side = std::max(volume.width, volume.height);
    const int have = device.shadowSize();
    // Remakes the texture when it is too small for the volume or the quality level, or larger than
    // sharing can justify. A side of 1324 rounds up to 1344, which later 1024 maps keep using
    // because it is within 1408.
    if (have < side || have < mapSize || have > SharedShadowSide(mapSize))
        if (!device.EnsureShadowMap(std::max(mapSize, (side + 63) / 64 * 64))) return false;
    const int size = device.shadowSize();
    glBindFramebuffer(GL_FRAMEBUFFER, device.shadowFbo());
    glViewport(0, 0, volume.width, volume.height);
    // The used texels and one beyond them, which filtered taps at the edge
    // may touch with no weight.
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport, so the scissor is what limits clearing to the part in use. The
    // depth mask must be on too, or the clear would write nothing.
    glScissor(0, 0, std::min(size, volume.width + 1), std::min(size, volume.height + 1));
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth slightly away from the sun, so that lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(2.0f, 4.0f);
    GlProgram* p = device.Program("Shadow");
    glUseProgram(p->id);
    gl::SetMatrix(*p, "uViewProj", volume.lightViewProj);
    std::vector<Renderable::Part> parts;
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
            // With an index buffer bound, GL reads this pointer as a byte offset into it.
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first));
            ++*draws;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void ShadowPlan::Add(const Camera& camera, const ShadowVolume& volume, int maxSide) {
    int group = -1;
    for (size_t i = 0; i < groups_.size() && group < 0; ++i) {
        Group& g = groups_[i];
        // The masks must match because one map holds the casters of a single set of layers. A
        // successful merge enlarges the group's volume in place, and the next camera is tested
        // against the enlarged box.
        if (g.cullingMask == camera.cullingMask && MergeShadowVolumes(g.volume, volume, maxSide, &g.volume))
            group = static_cast<int>(i);
    }
    if (group < 0) {
        group = static_cast<int>(groups_.size());
        groups_.push_back({camera.cullingMask, volume});
    }
    views_.push_back({&camera, volume, group});
}

// The pointer leads into views_, so it lasts only until the next Add or Clear.
const ShadowPlan::View* ShadowPlan::Find(const Camera& camera) const {
    for (const View& v : views_)
        if (v.camera == &camera) return &v;
    return nullptr;
}

int ShadowPlan::GroupOf(const Camera& camera) const {
    const View* v = Find(camera);
    return v ? v->group : -1;
}

Vec4 ShadowPlan::OwnTexels(const Camera& camera) const {
    const View* v = Find(camera);
    if (!v) return {};
    const ShadowVolume& g = Volume(v->group);
    // A view starting 300 texels right of the group's corner and 1024 wide gets x0 = 300 and x1 =
    // 1324. Rounding removes float error from the division.
    const float x0 = std::round((v->own.min.x - g.min.x) / g.texel), y0 = std::round((v->own.min.y - g.min.y) / g.texel);
    return {x0, y0, x0 + static_cast<float>(v->own.width), y0 + static_cast<float>(v->own.height)};
}

}  // namespace wk
