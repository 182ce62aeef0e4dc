#pragma once
// The sun's shadow map of a view: a square of the quality level's shadow
// distance ahead of the camera, seen along the sun from far enough behind
// to catch the casters above it, drawn depth only. Receivers outside the
// volume take no shadow, so a view without a lit receiver inside it (a sky
// camera's far scenery) needs no map at all.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace wk {

class Camera;
class GlDevice;

struct ShadowVolume {
    Mat4 lightViewProj;  // world to the map's clip space
    Mat4 shadowMatrix;   // world to the map's texture coordinates and depth
    Plane planes[6];
};

// The volume for a camera at `position` looking along `forward`, the sun
// shining along `sunDir`, a map of `mapSize` texels covering `distance`
// ahead; its centre keeps to whole texels so that edges do not crawl.
ShadowVolume ShadowVolumeFor(const Vec3& sunDir, const Vec3& position, const Vec3& forward, float distance,
                             int mapSize);

// Whether the camera, whose frustum `viewPlanes` are, draws a lit mesh that
// takes shadows and reaches into the volume.
bool SeesShadowReceivers(const std::vector<FrameRenderable>& scene, const Camera& camera, const Plane viewPlanes[6],
                         const ShadowVolume& volume);

// Draws the opaque parts of the casters on the camera's layers that reach
// into the volume into the bound depth target; returns the draw calls.
int DrawShadowCasters(GlDevice& device, const std::vector<FrameRenderable>& scene, const Camera& camera,
                      const ShadowVolume& volume, const Vec3& cameraRight, const Vec3& cameraUp);

}  // namespace wk
