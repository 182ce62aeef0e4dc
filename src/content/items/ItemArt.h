#pragma once
// Shared art of the item and pickup templates: models are laid out with x
// right, y up and z forward and turned into the frame their object expects;
// materials and painted faces.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace wk {
class Engine;
class Material;
class Mesh;
class MeshBuilder;
class Object;
class Texture;
}  // namespace wk

namespace wk::content::items {

inline const std::string kPrefabs = "BundleAssets/Shared/Prefabs/";

// A model child whose own z axis is the world's up (the rest rotation the
// behaviours spin and tilt about): its rotation and the turn that lays
// upright points into it.
Quat UprightRotation();
Mat4 UprightModel();

std::shared_ptr<Material> Lit(const std::string& aName, Color aColor = Color::White(),
                              std::shared_ptr<Texture> aTexture = nullptr);
// Unshaded and bright (lights, glows); transparent when aBlend.
std::shared_ptr<Material> Glow(const std::string& aName, Color aColor, bool aBlend = false);

// A square face of half size h around aCenter, its texture upright as seen
// from outside, facing along aNormal with anUp its up.
void TexturedFace(MeshBuilder& aBuilder, const Vec3& aCenter, const Vec3& aNormal, const Vec3& anUp, float h,
                  Color aColor = Color::White());

// An object under aParent with a mesh renderer (shadow casting on).
Object* MeshPart(Engine& e, const std::string& aName, Object* aParent, std::shared_ptr<Mesh> aMesh,
                 std::shared_ptr<Material> aMaterial);

// A flat dark disc under an item on the ground.
Object* GroundShadow(Engine& e, const std::string& aName, Object* aParent, float aRadius);

}  // namespace wk::content::items
