#pragma once
// Building blocks of particle effects shared by the kart and item
// templates: painted textures, materials, emitters placed in a parent's
// frame, and a behaviour that fires one burst when it starts.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {
class Engine;
class Material;
class Object;
class ParticleSystem;
class Texture;
}  // namespace wk

namespace wk::content {

// A texture painted by a function of (u, v) in 0 ... 1, v = 0 at the top row.
std::shared_ptr<Texture> Paint(const std::string& aName, int aWidth, int aHeight,
                               const std::function<Color(float, float)>& aPixel);
// A soft, slightly lumpy puff.
std::shared_ptr<Texture> PuffTexture();
// A white spark: a hot core, a glow, and four thin rays.
std::shared_ptr<Texture> SparkTexture();
float Hash(int a, int b);

// The paint of the paint balloon: its skin, its puddle and the spray a kart
// throws up driving through that puddle.
inline const Color kBalloonPaint = Color::Bytes(255, 60, 190);

std::shared_ptr<Material> MakeMaterial(const std::string& aName, const std::string& aShader, Color aTint,
                                       std::shared_ptr<Texture> aTexture);

// What a particle emitter looks like and where it sits, in the parent
// effect's own frame (x right, y up, z forward).
struct Emitter {
    Vec3 position;
    Vec3 direction{0, 0, -1};
    float rate = 10, lifetime = 1, speed = 2, cone = 25, radius = 0;
    float startSize = 0.5f, endSize = 0.5f;
    Color startColor = Color::White(), endColor = Color(1, 1, 1, 0);
    float gravity = 0, drag = 0;
    bool worldSpace = true;
    int maxParticles = 200;
};

// Adds an emitter object under aParent, whose own rotation relative to the
// frame the emitter is given in is aParentRotation.
ParticleSystem* AddEmitter(Engine& e, Object& aParent, const Quat& aParentRotation, const Emitter& d,
                           std::shared_ptr<Material> aMaterial);

// Emits a burst when it starts and nothing after (impacts, explosions).
class ParticleBurst : public Behaviour {
public:
    int count = 20;
    // Before the first frame: every emitter below stops and bursts once.
    void Start() override;
};

}  // namespace wk::content
