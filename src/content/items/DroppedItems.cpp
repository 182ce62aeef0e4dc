// The paint balloon and its puddle, the block with its wear and debris,
// and the track's vent.
#include <array>
#include <cmath>

#include "content/items/ItemArt.h"
#include "content/items/ItemTemplates.h"
#include "content/karts/EffectKit.h"
#include "content/tracks/TrackParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/karts/items/ItemBlock.h"

namespace wk::content::items {

namespace {

const Color kPaint = kBalloonPaint;
// Edge length shared by the block's mesh, its collider and their lift off the ground, which must
// agree.
constexpr float kBlockSize = 1.6f;
constexpr float kBlockMass = 30;

// Shows the block's wear: its face texture cracks further as its health falls.
class BlockWear : public Behaviour {
public:
    // Indexed by stage, from whole at 0 to most cracked at 2. BuildBlock fills it.
    std::array<std::shared_ptr<Material>, 3> stages;
    // Once per frame: the stage for the block's health.
    void Update() override {
        // The health lives on the parent, while this component sits on the model child with the
        // renderer. Without a parent or an ItemBlock on it, the face stays as it is.
        auto* block = object().transform().Parent() ? object().transform().Parent()->object().GetComponent<game::ItemBlock>()
                                                    : nullptr;
        auto* renderer = object().GetComponent<MeshRenderer>();
        if (!block || !renderer || renderer->materials.empty()) return;
        // The bounds belong to the worse stage: 67 gives stage 0, 66 gives 1, 34 gives 1 and 33
        // gives 2.
        const size_t stage = block->pHealth > 66 ? 0 : block->pHealth > 33 ? 1 : 2;
        // Swaps the renderer's slot rather than changing the material, since the stage materials
        // are shared through DroppedArt.
        if (renderer->materials[0] != stages[stage]) renderer->materials[0] = stages[stage];
    }
};

// Throws the debris pieces out and up once.
class DebrisBurst : public Behaviour {
public:
    // Before the first frame: each piece gets its own push and spin.
    void Start() override {
        for (Transform* child : transform().Children()) {
            auto* body = child->object().GetComponent<Rigidbody>();
            if (!body) continue;
            // The piece's offset from the root is its way out. The first piece, at (0.45, 0.4, 0),
            // gives about (0.75, 0.66, 0); with a push of 4 and a lift of 6 its velocity is about
            // (3, 8.7, 0) before turning into world space.
            Vec3 out = child->localPosition.Normalized();
            body->SetVelocity(transform().TransformDirection(out * Random::Range(3.0f, 6.0f) + Vec3{0, Random::Range(4.0f, 8.0f), 0}));
            body->SetAngularVelocity({Random::Range(-8.0f, 8.0f), Random::Range(-8.0f, 8.0f), Random::Range(-8.0f, 8.0f)});
        }
    }
};

// Jagged dark cracks from near the centre out; more with each stage.
std::shared_ptr<Texture> BlockFace(int aStage) {
    return Paint("ItemBlockFace" + std::to_string(aStage), 64, 64, [aStage](float u, float v) {
        // Distance to the nearest edge of the face, which selects the striped border.
        const float rim = std::min({u, v, 1 - u, 1 - v});
        Color base = Color::Bytes(120, 130, 150);
        // Hazard stripes round the edge.
        if (rim < 0.12f) base = (static_cast<int>((u + v) * 8) % 2) ? Color::Bytes(255, 200, 30) : Color::Bytes(40, 40, 45);
        else base = Shade(base, 0.9f + 0.2f * Hash(static_cast<int>(u * 8), static_cast<int>(v * 8)));
        // A crack's angle and path depend on k alone, so stage 2 keeps the three cracks of stage
        // 1, makes them wider and adds four. The damage seems to grow rather than jump about.
        const int cracks = aStage == 0 ? 0 : aStage == 1 ? 3 : 7;
        for (int k = 0; k < cracks; ++k) {
            // Steps of 2.4 radians spread the cracks round the centre: the first three point at
            // about 29, 166 and 304 degrees.
            const float a = static_cast<float>(k) * 2.4f + 0.5f;
            const float dx = u - 0.5f, dy = v - 0.5f;
            // The pixel's offset from the centre, measured along the crack's direction. A negative
            // value lies on the far side of the centre, and the limit of 0.55 lets a crack cross
            // the border but stop short of the corners.
            const float along = dx * std::cos(a) + dy * std::sin(a);
            if (along < 0 || along > 0.55f) continue;
            // Distance from the crack's line, bent by a sine wave so that the crack is not
            // straight; k shifts the wave so the cracks differ.
            const float across = -dx * std::sin(a) + dy * std::cos(a) + 0.04f * std::sin(along * 40 + static_cast<float>(k));
            // Half the crack's width: 0.028 at stage 1 and 0.038 at stage 2. Returning here draws
            // the crack over the border stripes too.
            if (std::fabs(across) < 0.018f + 0.01f * static_cast<float>(aStage)) return Color::Bytes(25, 20, 25);
        }
        return base;
    });
}

// Six faces, each pushed out by half the edge length along its normal. The top and bottom take
// forward as their up direction, because y is parallel to their normals. The mesh is centred on
// its origin, so BuildBlock has to raise it.
std::shared_ptr<Mesh> BlockMesh() {
    MeshBuilder b;
    const float h = kBlockSize * 0.5f;
    const Vec3 up = Vec3::Up(), fwd = Vec3::Forward();
    for (const Vec3& n : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) TexturedFace(b, n * h, n, up, h);
    TexturedFace(b, up * h, up, fwd, h);
    TexturedFace(b, -up * h, -up, fwd, h);
    return b.Build("ItemBlock");
}

// Uses the same grey as the base of BlockFace, so the debris matches the block it comes from.
std::shared_ptr<Mesh> ChunkMesh() {
    MeshBuilder b;
    b.Sphere({0, 0, 0}, 0.3f, 0, Color::Bytes(120, 130, 150), 0.25f);
    return b.Build("ItemBlockChunk", MeshBuilder::Uv::Drop);
}

// The cone is the knot: its base hangs at -0.62 and its tip ends at -0.46, hidden inside the ball.
// The small pale ball is a highlight, about 0.41 from the centre with radius 0.12, so it shows
// just above the surface at 0.5.
std::shared_ptr<Mesh> BalloonMesh() {
    MeshBuilder b;
    b.Sphere({0, 0, 0}, 0.5f, 1, kPaint);
    b.Cone({0, -0.62f, 0}, 0.12f, 0.16f, 6, Shade(kPaint, 0.7f));
    b.Sphere({0.18f, 0.22f, -0.3f}, 0.12f, 0, Color::Bytes(255, 200, 240));
    return b.Build("ItemBalloon", MeshBuilder::Uv::Drop);
}

// A splat of paint facing +z (the puddle's forward is the ground normal):
// a lumpy blob with drops around it, raised a little off the ground.
std::shared_ptr<Mesh> PuddleMesh() {
    MeshBuilder b;
    const float lift = 0.04f;
    const int lobes = 18;
    auto blob = [&](float cx, float cy, float radius, float wobble, int seed, Color color) {
        const Vec3 centre{cx, cy, lift};
        for (int i = 0; i < lobes; ++i) {
            // A point on the outline. Wrapping k makes point 18 the same as point 0 in both angle
            // and radius, which closes the blob without a gap.
            auto at = [&](int k) {
                const float a = 2 * kPi * static_cast<float>(k % lobes) / lobes;
                // With radius 2 and wobble 0.6, a hash of 0 gives 1.4 and a hash of 1 gives 2.6.
                const float r = radius * (1 + wobble * (Hash(k % lobes, seed) - 0.5f));
                return Vec3{cx + r * std::cos(a), cy + r * std::sin(a), lift};
            };
            b.Triangle(centre, at(i), at(i + 1), color);
        }
    };
    blob(0, 0, 2.0f, 0.6f, 1, kPaint);
    blob(0.3f, -0.2f, 1.1f, 0.4f, 2, Shade(kPaint, 1.12f));
    // Six drops at angles from 0.4 to 5.9 radians, less than a full turn, so none lands on the
    // first. Seeds from 10 up keep their outlines different from the two large blobs, which use 1
    // and 2.
    for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * 1.1f + 0.4f;
        blob(2.6f * std::cos(a), 2.6f * std::sin(a), 0.25f + 0.15f * Hash(k, 5), 0.3f, 10 + k, kPaint);
    }
    return b.Build("ItemBalloonPuddle");
}

// Four blades of a fan in a ring, laid flat on the ground.
std::shared_ptr<Mesh> VentMesh() {
    MeshBuilder b;
    const Color blade = Color::Bytes(210, 215, 225), hub = Color::Bytes(255, 140, 40);
    for (int k = 0; k < 4; ++k) {
        // Read from right to left: the blade is tilted 20 degrees about its long axis, turned to
        // its quarter, then stood in the model's frame. Tilting after the turn would pitch the
        // blades differently from one another.
        b.SetTransform(UprightModel() * Mat4::Rotate(Quat::AngleAxis(90.0f * static_cast<float>(k), Vec3::Up())) *
                       Mat4::Rotate(Quat::AngleAxis(20, Vec3::Forward())));
        b.Box({0, 0.25f, 0.7f}, {0.5f, 0.05f, 1.1f}, blade);
    }
    // Drops the last blade's turn and tilt, which would otherwise carry over to the hub.
    b.SetTransform(UprightModel());
    b.Cylinder({0, 0.15f, 0}, 0.3f, 0.25f, 8, hub);
    return b.Build("Vent", MeshBuilder::Uv::Drop);
}

// Meshes and materials shared by all the builders below. Balloon, debris and vent use the same
// paint material, so their different colours come from the meshes.
struct DroppedArt {
    std::shared_ptr<Mesh> balloon = BalloonMesh(), puddle = PuddleMesh(), block = BlockMesh(), chunk = ChunkMesh(),
                          vent = VentMesh();
    std::shared_ptr<Material> paint = Lit("ItemPaint_Material");
    std::shared_ptr<Material> wet = [] {
        auto m = Lit("PuddlePaint_Material");
        m->SetColor(Color(1.05f, 1.05f, 1.05f, 1));
        return m;
    }();
    // The order must follow the stage numbers, because BlockWear uses the stage as the index.
    std::array<std::shared_ptr<Material>, 3> blockStages = {
        Lit("ItemBlock_Material", Color::White(), BlockFace(0)), Lit("ItemBlockCracked_Material", Color::White(), BlockFace(1)),
        Lit("ItemBlockBroken_Material", Color::White(), BlockFace(2))};
    // The paint colour is set here, so BuildPuddle leaves its particles white and changes only
    // their alpha.
    std::shared_ptr<Material> drops = MakeMaterial("PaintDrops_Material", "Particle/Alpha", kPaint, PuffTexture());
    std::shared_ptr<Material> steam = MakeMaterial("VentSteam_Material", "Particle/Alpha", Color(0.95f, 0.97f, 1, 1), PuffTexture());
};

Object* BuildBalloon(Engine& e, const DroppedArt& art) {
    Object* root = e.CreateObject("ItemBalloon_Prefab");
    // A little smaller than the drawn radius of 0.5, so the balloon sinks in slightly before it
    // touches.
    root->AddComponent<SphereCollider>()->SetRadius(0.4f);
    MeshPart(e, "ItemBalloon", root, art.balloon, art.paint);
    return root;
}

// The renderer sits on the root itself, so the root's forward must be turned to the ground normal
// for the splat to lie flat.
Object* BuildPuddle(Engine& e, const DroppedArt& art) {
    Object* root = e.CreateObject("ItemBalloonPuddle_Prefab");
    auto* renderer = root->AddComponent<MeshRenderer>(art.puddle, art.wet);
    renderer->castShadows = false;
    // Paint thrown up where the balloon burst (forward is up here).
    Emitter d;
    d.direction = {0, 0, 1};
    d.lifetime = 0.8f, d.speed = 7, d.cone = 55, d.radius = 0.5f;
    d.startSize = 0.5f, d.endSize = 0.25f;
    d.startColor = Color(1, 1, 1, 1), d.endColor = Color(1, 1, 1, 0.2f);
    d.gravity = 1.8f;
    // The steady stream is switched off; the splash comes from the ParticleBurst of 30 added next.
    AddEmitter(e, *root, Quat::Identity(), d, art.drops)->emitting = false;
    root->AddComponent<ParticleBurst>()->count = 30;
    return root;
}

Object* BuildBlock(Engine& e, const DroppedArt& art) {
    Object* root = e.CreateObject("ItemBlock_Prefab");
    root->layer = Layers::Destructibles;
    auto* box = root->AddComponent<BoxCollider>();
    box->SetSize({kBlockSize, kBlockSize, kBlockSize});
    // Raised by half its height, so the box spans y from 0 to 1.6 and the root's origin is at the
    // block's foot. The model below is raised by the same amount to stay in line.
    box->SetCenter({0, kBlockSize * 0.5f, 0});
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(kBlockMass);
    // With gravity off and rotation frozen, the block keeps its height unless something moves it,
    // and it can be shoved but not tipped over.
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    body->SetCanSleep(true);
    Object* model = MeshPart(e, "ItemBlock", root, art.block, art.blockStages[0]);
    model->transform().localPosition = {0, kBlockSize * 0.5f, 0};
    // Goes on the model, not the root, because BlockWear looks for the renderer on its own object
    // and for ItemBlock on the parent.
    model->AddComponent<BlockWear>()->stages = art.blockStages;
    return root;
}

Object* BuildDebris(Engine& e, const DroppedArt& art) {
    Object* root = e.CreateObject("ItemBlockDebris_Prefab");
    // Eight pieces in a ring, 45 degrees apart, at heights that cycle through 0.4, 0.75 and 1.1.
    // They must be direct children of the root, since DebrisBurst goes through its children and
    // uses these offsets as directions.
    for (int k = 0; k < 8; ++k) {
        Object* piece = MeshPart(e, "ItemBlockChunk", root, art.chunk, art.paint);
        const float a = static_cast<float>(k) * kPi / 4;
        piece->transform().localPosition = {0.45f * std::cos(a), 0.4f + 0.35f * static_cast<float>(k % 3), 0.45f * std::sin(a)};
        piece->layer = Layers::Items;
        piece->AddComponent<SphereCollider>()->SetRadius(0.25f);
        // Each piece has its own body, so the pieces fly apart independently while the root stays
        // put.
        piece->AddComponent<Rigidbody>()->SetMass(2);
    }
    root->AddComponent<DebrisBurst>();
    return root;
}

Object* BuildVent(Engine& e, const DroppedArt& art) {
    Object* root = e.CreateObject("Vent_Prefab");
    Object* fan = MeshPart(e, "Vent", root, art.vent, art.paint);
    // Only the fan is turned, to go with the UprightModel frame its mesh was built in. The root
    // stays unturned, so the steam's direction is plain +y.
    fan->transform().localRotation = UprightRotation();
    // A column of air and steam blowing up out of the vent.
    Emitter d;
    d.position = {0, 0.3f, 0};
    d.direction = {0, 1, 0};
    // At 24 a second, each living 1.3 seconds, about 31 puffs are in the air at once.
    d.rate = 24, d.lifetime = 1.3f, d.speed = 6, d.cone = 12, d.radius = 0.9f;
    d.startSize = 0.7f, d.endSize = 2.2f;
    d.startColor = Color(1, 1, 1, 0.55f), d.endColor = Color(1, 1, 1, 0);
    d.drag = 0.8f;
    AddEmitter(e, *root, Quat::Identity(), d, art.steam);
    return root;
}

}  // namespace

void RegisterDroppedItems(Engine& anEngine) {
    Resources& r = anEngine.resources();
    // Made once, at registration. Each template's function holds a share of it, so the art lives
    // as long as any of them does and building another prefab makes no new meshes or textures.
    auto art = std::make_shared<DroppedArt>();
    r.RegisterTemplate(kPrefabs + "Items/ItemBalloon_Prefab", [art](Engine& e) { return BuildBalloon(e, *art); });
    r.RegisterTemplate(kPrefabs + "Items/ItemBalloonPuddle_Prefab", [art](Engine& e) { return BuildPuddle(e, *art); });
    r.RegisterTemplate(kPrefabs + "Items/ItemBlock_Prefab", [art](Engine& e) { return BuildBlock(e, *art); });
    r.RegisterTemplate(kPrefabs + "Items/ItemBlockDebris_Prefab", [art](Engine& e) { return BuildDebris(e, *art); });
    r.RegisterTemplate(kPrefabs + "Effects/Vent_Prefab", [art](Engine& e) { return BuildVent(e, *art); });
}

}  // namespace wk::content::items
