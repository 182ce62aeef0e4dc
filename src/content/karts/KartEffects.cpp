#include "content/karts/KartEffects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/karts/EffectKit.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/karts/KartScript.h"

namespace wk::content {

namespace {

const std::string kPrefabs = "BundleAssets/Shared/Prefabs/";
const std::string kMaterials = "BundleAssets/Shared/Materials/";

// Rotation of the kart model under the kart root, and of an exhaust placed
// under the model with the same rest rotation.
Quat ModelRotation() { return Quat::Euler(game::KartScript::RestEuler()); }
Quat ExhaustRotation() { return ModelRotation() * ModelRotation(); }

// The mark texture: four quarters across u (Tarmac, Dirt, Sand, Snow), each
// soft at its edges; only alpha matters, the marks are drawn black.
std::shared_ptr<Texture> SkidmarkTexture() {
    auto t = Paint("Skidmarks", 128, 16, [](float u, float v) {
        int quarter = std::min(3, static_cast<int>(u * 4));
        float q = u * 4 - static_cast<float>(quarter);  // across the mark, 0 ... 1
        float edge = std::clamp(std::min(q, 1 - q) / 0.18f, 0.0f, 1.0f);
        int column = static_cast<int>(q * 32);
        float alpha = 0;
        switch (quarter) {
        case 0:  // rubber with fine tread grooves
            alpha = 0.85f - 0.25f * (column % 4 == 0 ? 1.0f : 0.0f);
            break;
        case 1:  // ruts
            alpha = 0.55f + 0.35f * Hash(column, 1);
            break;
        case 2:  // scattered sand
            alpha = 0.35f + 0.4f * Hash(column, static_cast<int>(v * 16));
            break;
        default:  // packed snow
            alpha = 0.4f + 0.1f * Hash(column, 3);
            break;
        }
        return Color(1, 1, 1, alpha * edge);
    });
    t->wrapMode = TextureWrap::Clamp;
    t->mipmaps = false;
    return t;
}

// Speed streaks: thin bright lines of random lengths around the tunnel.
std::shared_ptr<Texture> StreakTexture() {
    return Paint("TurboStreaks", 64, 128, [](float u, float v) {
        int column = static_cast<int>(u * 64);
        if (Hash(column, 7) < 0.55f) return Color(1, 1, 1, 0);
        float start = Hash(column, 11), length = 0.15f + 0.35f * Hash(column, 13);
        float along = v - start;
        if (along < 0) along += 1;
        if (along > length) return Color(1, 1, 1, 0);
        float fade = std::sin(along / length * kPi);
        return Color(1, 1, 1, fade * (0.5f + 0.5f * Hash(column, 17)));
    });
}

// Shared textures, painted once per registration.
struct EffectArt {
    std::shared_ptr<Texture> spark = SparkTexture();
    std::shared_ptr<Texture> puff = PuffTexture();
    std::shared_ptr<Texture> skidmarks = SkidmarkTexture();
    std::shared_ptr<Texture> streaks = StreakTexture();
    std::shared_ptr<Material> sparkMaterial = MakeMaterial("KartDrift_Material", "Particle/Additive", Color::White(), spark);
    std::shared_ptr<Material> smokeMaterial =
        MakeMaterial("ExhaustSmoke_Material", "Particle/Alpha", Color(0.85f, 0.87f, 0.9f, 1), puff);
    std::shared_ptr<Material> darkSmokeMaterial =
        MakeMaterial("TankSmoke_Material", "Particle/Alpha", Color(0.25f, 0.24f, 0.24f, 1), puff);
    std::shared_ptr<Material> flameMaterial = MakeMaterial("NitroFlame_Material", "Particle/Additive", Color::White(), puff);
    std::shared_ptr<Material> splashMaterial =
        MakeMaterial("PuddleSplash_Material", "Particle/Alpha", Color(0.75f, 0.88f, 1, 1), puff);
};

// Sparks and smoke at a rear mark point: the effect object sits at the top
// of the wheel, its emitter low behind the tyre.
Object* DriftSparks(Engine& e, const EffectArt& art) {
    Object* root = e.CreateObject("KartDrift_PS");
    Emitter d;
    d.position = {0, -0.5f, -0.15f};
    d.direction = {0, 0.55f, -1};
    d.rate = 120, d.lifetime = 0.36f, d.speed = 8, d.cone = 35, d.radius = 0.06f;
    d.startSize = 0.55f, d.endSize = 0.12f;
    d.startColor = Color(1, 0.95f, 0.6f, 1), d.endColor = Color(1, 0.4f, 0.05f, 0.7f);
    d.gravity = 1.4f;
    AddEmitter(e, *root, ModelRotation(), d, art.sparkMaterial)->emitting = false;
    return root;
}

Object* WheelSmoke(Engine& e, const EffectArt& art) {
    Object* root = e.CreateObject("KartWheelSmoke_PS");
    Emitter d;
    d.position = {0, -0.45f, -0.2f};
    d.direction = {0, 0.45f, -1};
    d.rate = 12, d.lifetime = 0.9f, d.speed = 1.6f, d.cone = 45, d.radius = 0.08f;
    d.startSize = 0.45f, d.endSize = 1.5f;
    d.startColor = Color(1, 1, 1, 0.4f), d.endColor = Color(1, 1, 1, 0);
    d.gravity = -0.04f, d.drag = 1.2f;
    AddEmitter(e, *root, ModelRotation(), d, art.smokeMaterial)->emitting = false;
    return root;
}

// Exhausts sit under the model at its origin with the rest rotation; the
// two pipes are at the back of the kart.
Object* Exhaust(Engine& e, const char* aName, Emitter d, std::shared_ptr<Material> aMaterial) {
    Object* root = e.CreateObject(aName);
    for (float x : {-0.28f, 0.28f}) {
        d.position.x = x;
        AddEmitter(e, *root, ExhaustRotation(), d, aMaterial);
    }
    return root;
}

Emitter PipeEmitter() {
    Emitter d;
    d.position = {0, 0.42f, -1.0f};
    d.direction = {0, 0.35f, -1};
    return d;
}

Object* ExhaustDefault(Engine& e, const EffectArt& art) {
    Emitter d = PipeEmitter();
    d.rate = 7, d.lifetime = 1.1f, d.speed = 0.9f, d.cone = 20;
    d.startSize = 0.14f, d.endSize = 0.55f;
    d.startColor = Color(1, 1, 1, 0.55f), d.endColor = Color(1, 1, 1, 0);
    d.gravity = -0.03f, d.drag = 0.8f;
    return Exhaust(e, "ExhaustDefault_PS", d, art.smokeMaterial);
}

Object* ExhaustNitro(Engine& e, const EffectArt& art) {
    Emitter d = PipeEmitter();
    d.direction = {0, 0.1f, -1};
    d.rate = 90, d.lifetime = 0.22f, d.speed = 6, d.cone = 8;
    d.startSize = 0.42f, d.endSize = 0.12f;
    d.startColor = Color(0.55f, 0.8f, 1, 1), d.endColor = Color(1, 0.45f, 0.1f, 0.3f);
    d.worldSpace = false;
    return Exhaust(e, "ExhaustNitro_PS", d, art.flameMaterial);
}

Object* ExhaustTank(Engine& e, const EffectArt& art) {
    Emitter d = PipeEmitter();
    d.rate = 18, d.lifetime = 1.3f, d.speed = 1.8f, d.cone = 25;
    d.startSize = 0.4f, d.endSize = 1.6f;
    d.startColor = Color(1, 1, 1, 0.6f), d.endColor = Color(1, 1, 1, 0);
    d.gravity = -0.06f, d.drag = 0.6f;
    return Exhaust(e, "ExhaustTank_PS", d, art.darkSmokeMaterial);
}

// Under the model at its origin, unrotated: one spray of water over the kart.
Object* PuddleSplash(Engine& e, const EffectArt& art) {
    Object* root = e.CreateObject("PuddleSplash_PS");
    Emitter d;
    d.position = {0, 0.2f, -0.3f};
    d.direction = {0, 1, -0.35f};
    d.rate = 45, d.lifetime = 0.55f, d.speed = 5.5f, d.cone = 50, d.radius = 0.5f;
    d.startSize = 0.3f, d.endSize = 0.7f;
    d.startColor = Color(1, 1, 1, 0.8f), d.endColor = Color(1, 1, 1, 0);
    d.gravity = 1.6f;
    AddEmitter(e, *root, ModelRotation(), d, art.splashMaterial);
    return root;
}

// A burst of sparks along the object's forward (the contact normal).
Object* ImpactSparks(Engine& e, const EffectArt& art, const char* aName, int aCount, float aSpeed, float aSize) {
    Object* root = e.CreateObject(aName);
    Emitter d;
    d.direction = {0, 0, 1};
    d.lifetime = 0.45f, d.speed = aSpeed, d.cone = 70, d.radius = 0.1f;
    d.startSize = aSize, d.endSize = aSize * 0.2f;
    d.startColor = Color(1, 0.95f, 0.6f, 1), d.endColor = Color(1, 0.4f, 0.05f, 0.5f);
    d.gravity = 1.2f;
    AddEmitter(e, *root, Quat::Identity(), d, art.sparkMaterial)->emitting = false;
    root->AddComponent<ParticleBurst>()->count = aCount;
    return root;
}

// The turbo overlay: a tunnel of streaks around the view. Placed 25 ahead of
// the camera, turned to face it and scaled 2.5, so the camera sits at z = 10
// of this object looking down -z. Texture coordinate v grows towards the
// camera, so a falling offset makes the streaks rush past.
std::shared_ptr<Mesh> StreakTunnel() {
    const int segments = 24;
    const float radius = 3.2f, vRepeat = 2.5f;
    // Rings from the far end (transparent) to just in front of the camera.
    const struct {
        float z, alpha;
    } rings[] = {{-12, 0}, {0, 0.6f}, {9.6f, 1}};
    auto mesh = std::make_shared<Mesh>("TurboStreaks");
    for (const auto& ring : rings)
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / segments;
            mesh->vertices.push_back({std::cos(a) * radius, std::sin(a) * radius, ring.z});
            mesh->uv.push_back({static_cast<float>(i) / segments * 3, (ring.z + 12) / 21.6f * vRepeat});
            mesh->colors.push_back(Color(1, 1, 1, ring.alpha));
        }
    std::vector<uint32_t> triangles;
    const uint32_t row = segments + 1;
    for (uint32_t k = 0; k + 1 < std::size(rings); ++k)
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            uint32_t a = k * row + i, b = a + 1, c = a + row, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh->SetTriangles(std::move(triangles));
    mesh->MarkChanged();
    return mesh;
}

Object* TurboFX(Engine& e, const EffectArt& art, std::shared_ptr<Mesh> aTunnel) {
    Object* root = e.CreateObject("TurboFX_Prefab");
    auto m = MakeMaterial("TurboFX_Material", "Particle/Additive", Color(0.75f, 0.9f, 1, 0.6f), art.streaks);
    m->zTest = false;
    m->renderQueue = RenderQueue::Transparent + 500;
    auto* r = root->AddComponent<MeshRenderer>(std::move(aTunnel), m);
    r->castShadows = false;
    r->receiveShadows = false;
    return root;
}

// The marks' alpha is the point's intensity (at most 0.7, 0.4 at top speed)
// times the texture's; the tint's alpha above 1 lets fast marks read dark.
std::shared_ptr<Material> SkidmarkMaterial(std::shared_ptr<Texture> aTexture) {
    return MakeMaterial("Skidmarks_Material", "Ribbon", Color(1, 1, 1, 2.2f), std::move(aTexture));
}

}  // namespace

void LinkKartEffectsShot();

void RegisterKartEffects(Engine& anEngine) {
    LinkKartEffectsShot();
    Resources& r = anEngine.resources();
    auto art = std::make_shared<EffectArt>();
    auto tunnel = StreakTunnel();
    auto effect = [&](const char* aName, std::function<Object*(Engine&, const EffectArt&)> aBuild) {
        r.RegisterTemplate(kPrefabs + "Effects/" + aName, [art, aBuild](Engine& e) { return aBuild(e, *art); });
    };
    effect("KartDrift_PS", DriftSparks);
    effect("KartWheelSmoke_PS", WheelSmoke);
    effect("ExhaustDefault_PS", ExhaustDefault);
    effect("ExhaustNitro_PS", ExhaustNitro);
    effect("ExhaustTank_PS", ExhaustTank);
    effect("PuddleSplash_PS", PuddleSplash);
    effect("ImpactSparks_PS", [](Engine& e, const EffectArt& a) { return ImpactSparks(e, a, "ImpactSparks_PS", 40, 8, 0.35f); });
    effect("SmallImpactSparks_PS",
           [](Engine& e, const EffectArt& a) { return ImpactSparks(e, a, "SmallImpactSparks_PS", 14, 4.5f, 0.22f); });
    effect("TurboFX_Prefab", [tunnel](Engine& e, const EffectArt& a) { return TurboFX(e, a, tunnel); });

    r.RegisterAsset(kMaterials + "Effects/KartDrift_Material", art->sparkMaterial);
    r.RegisterAsset(kMaterials + "Effects/Skidmarks_Material",
                    SkidmarkMaterial(art->skidmarks));
    auto trail = Paint("Trail", 32, 4, [](float u, float) { return Color(1, 1, 1, std::sin(u * kPi)); });
    r.RegisterAsset(kMaterials + "Misc/TrailMaterial", MakeMaterial("TrailMaterial", "Ribbon", Color::White(), trail));

    // Light smoke on tarmac, dust on dirt, pale sand, white snow spray.
    const Color tints[] = {Color(0.88f, 0.88f, 0.9f, 1), Color(0.66f, 0.52f, 0.36f, 1), Color(0.9f, 0.8f, 0.58f, 1),
                           Color(0.97f, 0.98f, 1, 1)};
    for (size_t i = 0; i < std::size(kWheelSmokeMaterials); ++i) {
        std::string name = std::string(kWheelSmokeMaterials[i]) + "_Material";
        r.RegisterAsset(kMaterials + "WheelSmoke/" + name, MakeMaterial(name, "Particle/Alpha", tints[i], art->puff));
    }

    // What a kart throws up from a puddle or a hazard: water, the balloon's
    // paint, mud, oil, slime.
    const Color splashTints[] = {Color(0.75f, 0.88f, 1, 1), kBalloonPaint, Color(0.45f, 0.32f, 0.2f, 1),
                                 Color(0.16f, 0.14f, 0.18f, 1), Color(0.55f, 0.9f, 0.25f, 1)};
    static_assert(std::size(splashTints) == std::size(kSplashMaterials));
    for (size_t i = 0; i < std::size(kSplashMaterials); ++i) {
        const SplashMaterial& m = kSplashMaterials[i];
        r.RegisterAsset(kMaterials + m.folder + m.name, MakeMaterial(m.name, "Particle/Alpha", splashTints[i], art->puff));
    }
}

}  // namespace wk::content
