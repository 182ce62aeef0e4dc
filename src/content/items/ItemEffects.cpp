// The rocket's smoke trail, the explosion of rockets and missiles, and the
// dust of a crumbling block.
#include "content/items/ItemArt.h"
#include "content/items/ItemTemplates.h"
#include "content/karts/EffectKit.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace wk::content::items {

namespace {

struct EffectArt {
    // Must stay the first member: initialisers run in declaration order, and the materials below
    // take this texture.
    std::shared_ptr<Texture> puff = PuffTexture();
    std::shared_ptr<Material> smoke = MakeMaterial("RocketSmoke_Material", "Particle/Alpha", Color(0.9f, 0.9f, 0.92f, 1), puff);
    std::shared_ptr<Material> soot = MakeMaterial("ExplosionSmoke_Material", "Particle/Alpha", Color(0.3f, 0.28f, 0.27f, 1), puff);
    std::shared_ptr<Material> fire = MakeMaterial("ExplosionFire_Material", "Particle/Additive", Color::White(), puff);
    std::shared_ptr<Material> spark = MakeMaterial("ExplosionSpark_Material", "Particle/Additive", Color::White(), SparkTexture());
    std::shared_ptr<Material> dust = MakeMaterial("BlockDust_Material", "Particle/Alpha", Color(0.7f, 0.72f, 0.76f, 1), puff);
};

// Common start for the effects here: particles leave a small ball 0.6 above the root in all
// directions, through the 180 degree cone. The arguments are lifetime, speed, start size and end
// size; callers then override what differs.
Emitter Around(float aLifetime, float aSpeed, float aFrom, float aTo) {
    Emitter d;
    d.position = {0, 0.6f, 0};
    d.direction = {0, 1, 0};
    d.cone = 180, d.radius = 0.4f;
    d.lifetime = aLifetime, d.speed = aSpeed;
    d.startSize = aFrom, d.endSize = aTo;
    return d;
}

// World-space smoke puffs and a few embers left where the rocket passes.
Object* RocketTrail(Engine& e, const EffectArt& art) {
    Object* root = e.CreateObject("RocketTrail_PS");
    Emitter d = Around(1.1f, 0.6f, 0.5f, 2.2f);
    // Lowered from Around's 0.6 to the height of the rocket's axis, so the smoke comes from the
    // body.
    d.position = {0, 0.45f, 0};
    d.rate = 70, d.radius = 0.1f, d.drag = 1.5f, d.gravity = -0.03f;
    d.startColor = Color(1, 1, 1, 0.7f), d.endColor = Color(1, 1, 1, 0);
    // Leaves headroom: 70 a second living 1.1 s keeps about 77 puffs alive, so the cap does not
    // thin the trail.
    d.maxParticles = 120;
    AddEmitter(e, *root, Quat::Identity(), d, art.smoke);
    Emitter embers = Around(0.3f, 1.5f, 0.35f, 0.05f);
    embers.position = {0, 0.45f, 0};
    embers.rate = 50, embers.radius = 0.1f;
    embers.startColor = Color(1, 0.8f, 0.3f, 1), embers.endColor = Color(1, 0.3f, 0, 0);
    // 50 a second for 0.3 s is about 15 embers, well below the cap.
    embers.maxParticles = 40;
    AddEmitter(e, *root, Quat::Identity(), embers, art.fire);
    return root;
}

// Adds one burst under aRoot, on a holder of its own so that several bursts with different counts
// and materials can share an effect. Returns the holder.
Object* Burst(Engine& e, Object& aRoot, const Emitter& d, std::shared_ptr<Material> aMaterial, int aCount) {
    Object* holder = e.CreateObject("Burst", &aRoot);
    // Steady emission is switched off, leaving the particles to the ParticleBurst and its count.
    AddEmitter(e, *holder, Quat::Identity(), d, std::move(aMaterial))->emitting = false;
    holder->AddComponent<ParticleBurst>()->count = aCount;
    return holder;
}

// A fireball, sparks flying out and dark smoke rolling up.
Object* RocketExplosion(Engine& e, const EffectArt& art) {
    Object* root = e.CreateObject("RocketExplosion_PS");
    Emitter fire = Around(0.5f, 7, 1.6f, 3.6f);
    // Strong drag brakes the fast start, so the fireball swells and then hangs instead of flying
    // apart.
    fire.drag = 3;
    fire.startColor = Color(1, 0.85f, 0.4f, 1), fire.endColor = Color(1, 0.25f, 0.05f, 0);
    Burst(e, *root, fire, art.fire, 30);
    Emitter sparks = Around(0.6f, 16, 0.45f, 0.1f);
    // Gravity is positive here, so the sparks arc down, while the smoke below has a slightly
    // negative value and drifts up.
    sparks.gravity = 1.5f, sparks.drag = 1;
    sparks.startColor = Color(1, 0.95f, 0.6f, 1), sparks.endColor = Color(1, 0.5f, 0.1f, 0);
    Burst(e, *root, sparks, art.spark, 40);
    // Lives 1.3 s against the fire's 0.5 s, so the dark smoke is still there once the flames have
    // faded.
    Emitter smoke = Around(1.3f, 3, 1.5f, 4.5f);
    smoke.gravity = -0.12f, smoke.drag = 1.5f;
    smoke.startColor = Color(1, 1, 1, 0.75f), smoke.endColor = Color(1, 1, 1, 0);
    Burst(e, *root, smoke, art.soot, 18);
    return root;
}

// Grey dust and grit blown out of a crumbling block.
Object* BlockExplosion(Engine& e, const EffectArt& art) {
    Object* root = e.CreateObject("BlockExplosion_PS");
    Emitter dust = Around(0.9f, 5, 1.2f, 3.2f);
    // A little higher than Around's 0.6, so the dust comes from the block's body and not its foot.
    dust.position = {0, 0.8f, 0};
    dust.drag = 2.5f, dust.gravity = 0.1f;
    dust.startColor = Color(1, 1, 1, 0.8f), dust.endColor = Color(1, 1, 1, 0);
    Burst(e, *root, dust, art.dust, 26);
    return root;
}

}  // namespace

void RegisterItemEffects(Engine& anEngine) {
    Resources& r = anEngine.resources();
    // One set of textures and materials serves the three effects. The lambdas share ownership of
    // it, which keeps it alive after this function returns.
    auto art = std::make_shared<EffectArt>();
    r.RegisterTemplate(kPrefabs + "Effects/RocketTrail_PS", [art](Engine& e) { return RocketTrail(e, *art); });
    r.RegisterTemplate(kPrefabs + "Effects/RocketExplosion_PS", [art](Engine& e) { return RocketExplosion(e, *art); });
    r.RegisterTemplate(kPrefabs + "Effects/BlockExplosion_PS", [art](Engine& e) { return BlockExplosion(e, *art); });
}

}  // namespace wk::content::items
