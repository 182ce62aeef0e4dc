#pragma once
// The pieces of a track scene, built from its spec and layout by the track
// builder: ground and walls, scenery, skybox, markers and cameras.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackSpec.h"
#include "content/tracks/TrackTheme.h"
#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

namespace wk {
class Engine;
class Object;
class Material;
class Mesh;
}  // namespace wk

namespace wk::content {

struct TrackContext {
    TrackContext(Engine& anEngine, const TrackSpec& aSpec, const TrackLayout& aLayout, const TrackTheme& aLook)
        : engine(anEngine), spec(aSpec), layout(aLayout), look(aLook) {}

    Engine& engine;
    const TrackSpec& spec;
    const TrackLayout& layout;
    const TrackTheme& look;
    Object* scenery = nullptr;  // track + "_Prefab"
    Object* dummies = nullptr;
    Object* misc = nullptr;
    Object* path = nullptr;
    Object* skybox = nullptr;
    std::mt19937 rng;
    // Heights of the land around the road, on a regular grid.
    std::vector<float> land;
    // Grid points beside the road (within its zone and a margin), where the
    // land must keep its full detail to stay under the road.
    std::vector<uint8_t> landNearRoad;
    Vec3 landOrigin;
    float landCell = 6;
    int landCellsX = 0, landCellsZ = 0;

    float Random(float aMin, float aMax) { return std::uniform_real_distribution<float>(aMin, aMax)(rng); }
    // Height of the land at a point (bilinear over the grid).
    float LandHeight(float x, float z) const;
    // Distance in x and z from the point to the nearest wall line; negative inside the circuit's zone.
    float ClearanceFromZone(const Vec3& aPoint) const;
};

inline Color Shade(Color aColor, float aFactor) {
    return {aColor.r * aFactor, aColor.g * aFactor, aColor.b * aFactor, aColor.a};
}

std::shared_ptr<Material> LitMaterial(const std::string& aName, Color aColor = Color::White());
std::shared_ptr<Material> UnlitMaterial(const std::string& aName);
// Texture coordinates are kept only where a material samples a texture or
// `aKeepUv` asks for them (the karts' ground ray reads the road's).
Object* MeshObject(Engine& anEngine, const std::string& aName, Object* aParent, const MeshBuilder& aBuilder,
                   std::vector<std::shared_ptr<Material>> aMaterials, bool aKeepUv = false);
// The texture coordinates a mesh drawn with these materials needs.
MeshBuilder::Uv UvFor(const std::vector<std::shared_ptr<Material>>& aMaterials);
// A ground piece on the drivable layer: a box collider and a flat renderer.
Object* GroundPiece(TrackContext& aContext, const std::string& aName, const PathSample& aSample, float aSide,
                    Vec3 aSize, const MeshBuilder& aLook, std::shared_ptr<Material> aMaterial);
// The pose of the road surface at a sample, tilted with its slope.
Quat SurfaceRotation(const TrackLayout& aLayout, float aDistance);

void ComputeLand(TrackContext& aContext);
void BuildGround(TrackContext& aContext);
void BuildWalls(TrackContext& aContext);
void BuildScenery(TrackContext& aContext);
void BuildFeatures(TrackContext& aContext);
void BuildSkybox(TrackContext& aContext);
void BuildMarkers(TrackContext& aContext);
void BuildCameraDummies(TrackContext& aContext);

}  // namespace wk::content
