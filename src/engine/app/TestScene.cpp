/*
 * Fills an engine with a sample outdoor scene: hilly ground, a ring road, scenery, circling
 * vehicles and clouds, seen through one or two chase cameras. BuildTestScene makes it all in one
 * call, vehicles before cameras, because each camera is aimed at a vehicle already in place. From
 * then on RingDriver moves the vehicles, and ChaseView follows one of them and turns the matching
 * sky camera. Ground, road, scenery and vehicles are all laid out around the radius kRing, so they
 * have to change together. Random values come from fixed seeds, so equal options give an equal
 * layout.
 */
#include "engine/app/TestScene.h"

#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace wk {
namespace {

constexpr float kRing = 38;       // radius of the road's centre line
// Half the road's width: the asphalt runs from radius 31.5 to 44.5, with the kerbs outside that.
constexpr float kRoadHalf = 6.5f;

Color Rgb(const unsigned char c[3]) { return Color::Bytes(c[0], c[1], c[2]); }

// Deterministic pseudo-random values for the layout.
struct Dice {
    // The whole state. It wraps at 32 bits by design, and each draw changes all later ones, so
    // adding or moving a draw rearranges everything after it.
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, and dividing by 2 to the 24th gives 0 up to but not
        // including 1. Seed 12345 gives about 0.02 first.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

float Hills(float x, float z) {
    float r = std::sqrt(x * x + z * z);
    float ripple = std::sin(x * 0.11f) * std::cos(z * 0.09f) * 1.2f + std::sin(x * 0.035f + z * 0.05f) * 2.0f;
    float road = std::fabs(r - kRing);
    float flat = std::clamp((road - kRoadHalf - 2) / 10, 0.0f, 1.0f);
    float rim = std::max(0.0f, r - 110) * 0.35f;
    return ripple * flat + rim;
}

// Plain green under and beside the road, otherwise a mix of two greens. Above height 9 it fades to
// near white, complete at 15. The ripple reaches at most 3.2, so only the outer rim gets that
// high.
Color GroundColor(float x, float z, float y) {
    float r = std::sqrt(x * x + z * z);
    if (std::fabs(r - kRing) < kRoadHalf + 1) return Color::Bytes(86, 150, 66);
    float n = std::sin(x * 0.7f + z * 1.3f) * 0.5f + 0.5f;
    if (y > 9) return Lerp(Color::Bytes(120, 150, 80), Color::Bytes(240, 240, 235), std::clamp((y - 9) / 6, 0.0f, 1.0f));
    return Lerp(Color::Bytes(96, 178, 72), Color::Bytes(150, 200, 70), n);
}

// Drives round the ring at a fixed speed, facing along it.
class RingDriver : public Behaviour {
public:
    float angle = 0;    // degrees
    float speed = 30;   // degrees per second
    float lane = 0;
    void Update() override {
        angle += speed * engine().time().deltaTime;
        Place();
    }
    // Sets the pose from the angle alone, so it can also be called before the first Update. Angle
    // 0 lies on the positive x axis.
    void Place() {
        float a = angle * kDeg2Rad, r = kRing + lane;
        Vec3 p{std::cos(a) * r, 0.45f, std::sin(a) * r};
        // The direction of travel for a growing angle; a negative speed turns it round below, so
        // the vehicle still faces the way it moves.
        Vec3 tangent{-std::sin(a), 0, std::cos(a)};
        transform().SetPosition(p);
        transform().SetRotation(Quat::LookRotation(tangent * (speed >= 0 ? 1.0f : -1.0f)));
    }
};

// A chase view behind a target; its sky camera copies the rotation.
class ChaseView : public Behaviour {
public:
    // Plain pointers, not owned: the target and the sky camera must live as long as this view uses
    // them.
    Transform* target = nullptr;
    Transform* sky = nullptr;
    void LateUpdate() override {
        if (!target) return;
        // Sits 9 behind the target and 4 above it, and looks at a point 6 ahead of it, so the road
        // in front fills more of the view than the vehicle does.
        Vec3 back = target->Forward() * -9.0f + Vec3{0, 4.0f, 0};
        transform().SetPosition(target->Position() + back);
        transform().LookAt(target->Position() + target->Forward() * 6.0f + Vec3{0, 0.5f, 0});
        // Only the rotation is copied. The sky camera keeps its place, so the clouds turn with the
        // view but do not come nearer as it drives.
        if (sky) sky->SetRotation(transform().Rotation());
    }
};

std::shared_ptr<Mesh> VehicleMesh(Color body) {
    MeshBuilder b;
    b.Box({0, 0.35f, 0}, {1.5f, 0.45f, 2.4f}, body);
    // The added 0.2 brings an alpha scaled down to 0.8 back to 1.
    b.Box({0, 0.65f, -0.35f}, {1.0f, 0.35f, 0.9f}, body * 0.8f + Color(0, 0, 0, 0.2f));
    b.Box({0, 0.45f, 1.3f}, {1.6f, 0.15f, 0.35f}, Color::Bytes(40, 40, 48));
    b.Box({0, 0.95f, -1.2f}, {1.5f, 0.12f, 0.4f}, Color::Bytes(40, 40, 48));
    for (float sx : {-0.85f, 0.85f})
        for (float sz : {-0.8f, 0.8f}) {
            // The quarter turn about z lays the upright cylinder along x as an axle. Starting it
            // at -0.18, half its width of 0.36, centres the wheel on its place.
            b.SetTransform(Mat4::Translate({sx, 0.3f, sz}) * Mat4::Rotate(Quat::Euler(0, 0, 90)));
            b.Cylinder({0, -0.18f, 0}, 0.32f, 0.36f, 8, Color::Bytes(30, 30, 34));
        }
    // Without this reset the head and helmet would be placed by the last wheel's transform.
    b.SetTransform(Mat4::Identity());
    b.Sphere({0, 1.25f, -0.3f}, 0.42f, 1, Color::Bytes(250, 210, 160));
    b.Sphere({0, 1.42f, -0.3f}, 0.36f, 0, body);
    return b.Build("TestVehicle", MeshBuilder::Uv::Drop);
}

// A tree into the full mesh and a three-sided stand-in into the far one.
void AddTree(MeshBuilder& b, MeshBuilder& far, Dice& d, Vec3 at) {
    // All parts scale with this height. At 4 the trunk is 1.6 tall and the two cones span 1.2 to
    // 4.0 and 2.6 to 4.6; the far cone ends at 4.6 too, so the outline holds when the meshes swap.
    float h = d.Range(2.5f, 5.0f);
    b.Cylinder(at, 0.25f, h * 0.4f, 4, Color::Bytes(120, 80, 50), false);
    Color leaf = Lerp(Color::Bytes(40, 140, 60), Color::Bytes(90, 170, 50), d.Next());
    b.Cone(at + Vec3{0, h * 0.3f, 0}, h * 0.35f, h * 0.7f, 6, leaf, false);
    b.Cone(at + Vec3{0, h * 0.65f, 0}, h * 0.25f, h * 0.5f, 6, leaf * 1.1f, false);
    far.Cone(at + Vec3{0, h * 0.2f, 0}, h * 0.33f, h * 0.95f, 3, leaf, false);
}

ParticleSystem* AddParticles(Engine& e, Object* parent, const std::string& name, bool additive, Vec3 offset) {
    Object* o = e.CreateObject(name, parent);
    o->transform().localPosition = offset;
    // The -160 degrees turn the smoke emitter almost fully round, so smoke leaves towards the back
    // of the vehicle.
    o->transform().localRotation = Quat::Euler(additive ? -60.0f : -160.0f, 0, 0);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->material = std::make_shared<Material>(additive ? "Particle/Additive" : "Particle/Alpha");
    ps->emissionRate = additive ? 60 : 45;
    ps->startLifetime = additive ? 0.8f : 2.0f;
    ps->startSpeed = additive ? 5 : 1.5f;
    ps->coneAngle = additive ? 35 : 20;
    ps->startSize = additive ? 0.35f : 0.6f;
    ps->endSize = additive ? 0.05f : 1.5f;
    ps->startColor = additive ? Color(1, 0.8f, 0.2f, 1) : Color(0.92f, 0.92f, 0.95f, 0.7f);
    ps->endColor = additive ? Color(1, 0.2f, 0.05f, 0) : Color(0.8f, 0.82f, 0.9f, 0);
    // The slight negative pull lets smoke drift upwards while sparks fall.
    ps->gravityModifier = additive ? 0.4f : -0.05f;
    // Well above what is alive at once: 60 per second for 0.8 seconds is 48 sparks, 45 for 2
    // seconds is 90 smoke puffs.
    ps->maxParticles = 300;
    ps->worldSpace = true;
    return ps;
}

}  // namespace

// Adds to whatever the engine already holds and changes its render settings. Vehicles below one
// count as one, and negative extra triangles as none.
void BuildTestScene(Engine& engine, const TestSceneOptions& options) {
    Engine& e = engine;
    RenderSettings& rs = RenderSettings::Get(e);
    rs.ambientLight = Color::Bytes(118, 128, 150);
    rs.fog = true;
    rs.fogColor = Rgb(testscene::kFog);
    rs.fogDensity = 0.011f;
    rs.skybox = std::make_shared<Material>("Sky");
    rs.skybox->name = "TestSky";
    rs.skybox->SetColor("_SkyTop", Rgb(testscene::kSkyTop));
    // Horizon and lower sky take the fog's colour, so that ground fading into fog meets the sky
    // without an edge.
    rs.skybox->SetColor("_SkyHorizon", Rgb(testscene::kFog));
    rs.skybox->SetColor("_SkyBottom", Rgb(testscene::kFog));

    Object* sun = e.CreateObject("Sun");
    sun->transform().SetRotation(Quat::Euler(48, -35, 0));
    sun->AddComponent<Light>()->intensity = 1.05f;

    auto lit = std::make_shared<Material>("Lit");
    lit->name = "TestLit";

    // Ground with the road ring in square pieces (cameras cull those behind
    // them), then scenery up to the triangle budget.
    constexpr int kPieces = 5, kPieceCells = 12;
    constexpr float kPiece = 300.0f / kPieces;
    for (int pz = 0; pz < kPieces; ++pz)
        for (int px = 0; px < kPieces; ++px) {
            MeshBuilder ground;
            // Pieces are 60 wide and cover -150 to 150, so the first centre is at -120. Height and
            // colour depend on position alone, which makes neighbouring pieces agree along their
            // shared edge.
            Vec3 centre{(static_cast<float>(px) + 0.5f) * kPiece - 150, 0, (static_cast<float>(pz) + 0.5f) * kPiece - 150};
            ground.Grid(centre, kPiece, kPiece, kPieceCells, kPieceCells, Hills, GroundColor);
            std::string name = "Ground" + std::to_string(px) + "_" + std::to_string(pz);
            Object* g = e.CreateObject(name);
            g->layer = Layers::Ground;
            g->AddComponent<MeshRenderer>(ground.Build(name, MeshBuilder::Uv::Drop), lit);
        }

    // The road: a ring strip just above the ground with red and white kerbs.
    MeshBuilder road;
    const int segments = 120;
    for (int i = 0; i < segments; ++i) {
        // Each segment spans 3 degrees and ends at the angle where the next one starts, so the
        // strip closes without gaps.
        float a0 = 2 * kPi * static_cast<float>(i) / segments, a1 = 2 * kPi * static_cast<float>(i + 1) / segments;
        auto at = [&](float a, float r) { return Vec3{std::cos(a) * r, 0.06f, std::sin(a) * r}; };
        float in = kRing - kRoadHalf, out = kRing + kRoadHalf;
        Color asphalt = i % 2 == 0 ? Color::Bytes(92, 96, 108) : Color::Bytes(96, 100, 112);
        road.Quad(at(a0, in), at(a1, in), at(a1, out), at(a0, out), asphalt);
        // Kerbs change colour every two segments: 0 and 1 are red, 2 and 3 white. The pattern of
        // four fits 30 times into 120, so it also matches where the ring closes.
        Color kerb = (i / 2) % 2 == 0 ? Color::Bytes(230, 60, 50) : Color::Bytes(245, 245, 240);
        road.Quad(at(a0, in - 0.9f), at(a1, in - 0.9f), at(a1, in), at(a0, in), kerb);
        road.Quad(at(a0, out), at(a1, out), at(a1, out + 0.9f), at(a0, out + 0.9f), kerb);
    }
    Object* roadObj = e.CreateObject("Road");
    roadObj->layer = Layers::Ground;
    auto roadMat = std::make_shared<Material>("Lit");
    roadMat->name = "TestRoad";
    // Draws both sides, so the strips show whichever way their quads wind.
    roadMat->cull = CullMode::Off;
    roadObj->AddComponent<MeshRenderer>(road.Build("TestRoad"), roadMat);

    // Trees and rocks, bucketed into square cells so that cameras cull
    // what lies behind them or beyond their far plane.
    Dice dice{12345u};
    constexpr float kCell = 30;
    struct Cell {
        MeshBuilder near, far;
    };
    // Ordered by cell, so the scenery objects are created in the same order on each run.
    std::map<std::pair<int, int>, Cell> cells;
    long long triangles = 0, target = 24000 + std::max(0, options.extraTriangles);
    while (triangles < target) {
        // Even by area: most outside the ring, a grove inside it.
        bool inside = dice.Next() < 0.12f;
        float r0 = inside ? 5 : kRing + kRoadHalf + 3, r1 = inside ? kRing - kRoadHalf - 3 : 140;
        // The root makes density even, as area grows with the square of the radius. Between 47.5
        // and 140 a middle draw lands at about 104.5, not at 93.75.
        float a = dice.Range(0, 2 * kPi), r = std::sqrt(dice.Range(r0 * r0, r1 * r1));
        Vec3 at{std::cos(a) * r, 0, std::sin(a) * r};
        at.y = Hills(at.x, at.z) - 0.1f;
        // Floor keeps cells equal across zero: x of -10 goes to cell -1 and 10 to cell 0. Plain
        // truncation would put both into cell 0 and make it twice as wide.
        Cell& c = cells[{static_cast<int>(std::floor(at.x / kCell)), static_cast<int>(std::floor(at.z / kCell))}];
        int before = c.near.VertexCount();
        if (dice.Next() < 0.85f) {
            AddTree(c.near, c.far, dice, at);
        } else {
            float size = dice.Range(0.8f, 2.2f);
            c.near.Sphere(at, size, 1, Color::Bytes(150, 140, 135), 0.25f);
            c.far.Cone(at, size * 1.1f, size * 0.9f, 5, Color::Bytes(150, 140, 135), false);
        }
        triangles += (c.near.VertexCount() - before) / 3;
    }
    for (auto& [cell, c] : cells) {
        std::string name = "Scenery" + std::to_string(cell.first) + "_" + std::to_string(cell.second);
        auto* r = e.CreateObject(name)->AddComponent<MeshRenderer>(c.near.Build(name, MeshBuilder::Uv::Drop), lit);
        r->lodMesh = c.far.Build(name + "Far", MeshBuilder::Uv::Drop);
        r->lodDistance = 40;
        r->cullDistance = 160;  // the fog hides nearly all beyond
    }

    // A reflective ball and a few bright blocks by the road.
    MeshBuilder props;
    const Color blocks[] = {Color::Bytes(255, 190, 40), Color::Bytes(60, 160, 255), Color::Bytes(255, 90, 160)};
    for (int i = 0; i < 9; ++i) {
        float a = static_cast<float>(i) * 2 * kPi / 9 + 0.2f;
        // Radius 46, just beyond the kerb's outer edge at 45.4.
        float r = kRing + kRoadHalf + 1.5f;
        props.Box({std::cos(a) * r, 0.6f, std::sin(a) * r}, {1.2f, 1.2f, 1.2f}, blocks[i % 3]);
    }
    e.CreateObject("Props")->AddComponent<MeshRenderer>(props.Build("TestProps"), lit);

    // Vehicles on the ring; a smoke and a spark emitter on the first ones.
    const Color colours[] = {Color::Bytes(230, 50, 50),  Color::Bytes(40, 120, 235), Color::Bytes(250, 200, 30),
                             Color::Bytes(60, 190, 90),  Color::Bytes(170, 70, 220), Color::Bytes(255, 130, 30),
                             Color::Bytes(30, 200, 200), Color::Bytes(240, 240, 240)};
    std::vector<Object*> vehicles;
    for (int i = 0; i < std::max(1, options.vehicles); ++i) {
        Object* k = e.CreateObject("Vehicle" + std::to_string(i));
        k->layer = Layers::Player;
        k->AddComponent<MeshRenderer>(VehicleMesh(colours[i % 8]), lit);
        auto* d = k->AddComponent<RingDriver>();
        // Vehicles start 11 degrees apart in alternating lanes. Their speeds of 26, 28 and 30
        // degrees per second differ, so the field spreads and overtakes.
        d->angle = 90.0f + static_cast<float>(i) * 11.0f;
        d->lane = (i % 2 == 0 ? -2.2f : 2.2f);
        d->speed = 26 + static_cast<float>(i % 3) * 2;
        // Placed now because the cameras below read the vehicles' poses before any Update has run.
        d->Place();
        vehicles.push_back(k);
        if (i < options.particleSystems) AddParticles(e, k, "Smoke", false, {0.4f, 0.4f, -1.3f});
        if (i + 1 < options.particleSystems) AddParticles(e, k, "Sparks", true, {-0.4f, 0.2f, -1.2f});
        if (i < 2) {
            auto* trail = k->AddComponent<TrailRenderer>();
            trail->material = std::make_shared<Material>("Ribbon");
            trail->time = 0.8f;
            trail->startWidth = 0.5f;
            trail->startColor = Color(0.7f, 0.9f, 1, 0.35f);
            trail->endColor = Color(0.6f, 0.8f, 1, 0);
        }
    }

    // Clouds far away on the sky layer, drawn by the sky cameras only; one
    // object each, so that each picks its own level of detail.
    Dice cd{777u};
    auto cloudMat = std::make_shared<Material>("Unlit");
    cloudMat->SetColor(Color(1, 1, 1, 1));
    for (int i = 0; i < 14; ++i) {
        MeshBuilder cloud, coarse;
        float a = cd.Range(0, 2 * kPi), h = cd.Range(60, 110);
        Vec3 c{std::cos(a) * 380, h, std::sin(a) * 380};
        for (int p = 0; p < 4; ++p) {
            // Braces evaluate their values from left to right, so the draws go to x, y and z in a
            // fixed order. Both meshes then use the same centre and radius, to keep the shape when
            // the detail changes.
            Vec3 at = c + Vec3{cd.Range(-30, 30), cd.Range(-5, 6), cd.Range(-30, 30)};
            float radius = cd.Range(14, 24);
            cloud.Sphere(at, radius, 1, Color::Bytes(255, 255, 255), 0.15f);
            coarse.Sphere(at, radius, 0, Color::Bytes(255, 255, 255), 0.15f);
        }
        std::string name = "Cloud" + std::to_string(i);
        Object* cloudObj = e.CreateObject(name);
        cloudObj->layer = Layers::Skybox;
        auto* r = cloudObj->AddComponent<MeshRenderer>(cloud.Build(name, MeshBuilder::Uv::Drop), cloudMat);
        r->lodMesh = coarse.Build(name + "Coarse", MeshBuilder::Uv::Drop);
        r->lodDistance = 440;  // beyond the clouds' ring but for LOD-biased quality levels
    }

    // Two views (top and bottom halves) or one, each over its sky camera.
    int views = options.splitScreen && vehicles.size() > 1 ? 2 : 1;
    for (int v = 0; v < views; ++v) {
        Rect rect = views == 1 ? Rect{0, 0, 1, 1} : Rect{0, v == 0 ? 0.5f : 0.0f, 1, 0.5f};
        Object* skyObj = e.CreateObject("SkyCamera" + std::to_string(v + 1));
        auto* sky = skyObj->AddComponent<Camera>();
        sky->rect = rect;
        // Sky cameras get depths -10 and -9, views 0 and 1, so both skies are drawn before either
        // view.
        sky->depth = -10 + static_cast<float>(v);
        sky->clearFlags = ClearFlags::Skybox;
        sky->cullingMask = static_cast<uint32_t>(Layers::Mask(Layers::Skybox));
        // The clouds stand about 380 out, far beyond the view cameras' 220.
        sky->farClipPlane = 2000;
        sky->fieldOfView = 60;

        Object* camObj = e.CreateObject("ViewCamera" + std::to_string(v + 1));
        auto* cam = camObj->AddComponent<Camera>();
        cam->rect = rect;
        cam->depth = static_cast<float>(v);
        // Clears depth alone, since clearing colour would wipe out the sky just drawn in the same
        // rectangle.
        cam->clearFlags = ClearFlags::DepthOnly;
        cam->cullingMask = ~static_cast<uint32_t>(Layers::Mask(Layers::Skybox) | Layers::Mask(Layers::Interface));
        cam->fieldOfView = 60;
        cam->farClipPlane = 220;  // the fog has hidden almost everything by then
        auto* chase = camObj->AddComponent<ChaseView>();
        // The second view follows the vehicle halfway down the list, number 4 of 8, so the two
        // halves show different parts of the ring.
        chase->target = &vehicles[v == 0 ? 0 : vehicles.size() / 2]->transform();
        chase->sky = &skyObj->transform();
        // Puts both cameras in position right away, so the first picture does not depend on a
        // LateUpdate having run; it needs target and sky set above.
        chase->LateUpdate();
    }
}

}  // namespace wk
