#pragma once
// The sun's shadow map of a view: a square of the quality level's shadow
// distance ahead of the camera, seen along the sun from far enough behind
// to catch the casters above it, drawn depth only. Receivers outside the
// volume take no shadow, so a view without a lit receiver inside it (a sky
// camera's far scenery) needs no map at all. Volumes keep to one grid of
// texels in the sun's space, so the views of a split screen that overlap
// can share one map that holds both, texel for texel as their own would.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace wk {

class Camera;
class GlDevice;

struct ShadowVolume {
    Quat rotation;     // the sun's space: x and y across its rays, z along them
    Vec3 min, max;     // the box in the sun's space
    float texel = 1;   // world units across a map texel
    int width = 0, height = 0;  // the map's texels
    Mat4 lightViewProj;         // world to the map's clip space
    Plane planes[6];
};

// The volume for a camera at `position` looking along `forward`, the sun
// shining along `sunDir`, a map of `mapSize` texels covering `distance`
// ahead; its centre keeps to whole texels so that edges do not crawl.
ShadowVolume ShadowVolumeFor(const Vec3& sunDir, const Vec3& position, const Vec3& forward, float distance,
                             int mapSize);

// The one volume holding both, when they share the sun and texel, it has
// no more texels than the two apart and no side over `maxSide`.
bool MergeShadowVolumes(const ShadowVolume& a, const ShadowVolume& b, int maxSide, ShadowVolume* merged);

// World to texture coordinates and depth, for a volume's map drawn into
// the lower left of a square texture of `textureSize` texels.
Mat4 ShadowTextureMatrix(const ShadowVolume& volume, int textureSize);

// Whether the camera, whose frustum `viewPlanes` are, draws a lit mesh that
// takes shadows and reaches into the volume.
bool SeesShadowReceivers(const std::vector<FrameRenderable>& scene, const Camera& camera, const Plane viewPlanes[6],
                         const ShadowVolume& volume);

// The longest side of a map shared by views for maps of `mapSize` texels
// (at most about twice the texels of one map).
int SharedShadowSide(int mapSize);

// Draws the opaque parts of the casters on the camera's layers that reach
// into the volume into the lower left of the device's shadow map, made
// large enough first (a map of `mapSize` at least). False when the map
// cannot be made; `draws` counts the draw calls.
bool RenderShadowMap(GlDevice& device, const std::vector<FrameRenderable>& scene, const Camera& camera,
                     const ShadowVolume& volume, int mapSize, const Vec3& cameraRight, const Vec3& cameraUp,
                     int* draws);

// The maps of one frame: the cameras whose volumes share a map.
class ShadowPlan {
public:
    void Clear() {
        groups_.clear();
        views_.clear();
    }
    // Adds a camera's volume, to the first map of cameras with the same
    // layers that it can share, else to a map of its own.
    void Add(const Camera& camera, const ShadowVolume& volume, int maxSide);
    // The map a camera draws with, or -1 when it was not added.
    int GroupOf(const Camera& camera) const;
    const ShadowVolume& Volume(int group) const { return groups_[static_cast<size_t>(group)].volume; }
    // The camera's own part of its group's map, in texels from its lower
    // left corner: x0, y0, x1, y1.
    Vec4 OwnTexels(const Camera& camera) const;
    int Size() const { return static_cast<int>(groups_.size()); }

private:
    struct Group {
        uint32_t cullingMask;
        ShadowVolume volume;
    };
    struct View {
        const Camera* camera;
        ShadowVolume own;
        int group;
    };
    const View* Find(const Camera& camera) const;
    std::vector<Group> groups_;
    std::vector<View> views_;
};

}  // namespace wk
