// The rocket, the homing missile, the hammer and the tornado.
#include <cmath>

#include "content/items/ItemArt.h"
#include "content/items/ItemTemplates.h"
#include "content/karts/EffectKit.h"
#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace wk::content::items {

namespace {

// Lays a y-axis shape along z (forward) inside the upright model frame.
Mat4 AlongZ(const Vec3& anOffset = Vec3::Zero()) {
    // Read from the right: the shape is first turned so +y becomes +z, then moved, then taken into
    // the model frame. anOffset is therefore measured in x right, y up, z forward, and the turn
    // does not affect it.
    return UprightModel() * Mat4::Translate(anOffset) * Mat4::Rotate(Quat::AngleAxis(90, Vec3::Right()));
}

// Meshes and materials shared by the four builders below. The materials are made by these
// initialisers, but the meshes start null and RegisterFlyingItems has to fill them before a
// builder runs.
struct FlyingArt {
    std::shared_ptr<Mesh> rocket, homing, hammer, tornado;
    std::shared_ptr<Material> paint = Lit("ItemPaint_Material");
    std::shared_ptr<Material> lamp = Glow("HomingLamp_Material", Color(1, 0.2f, 0.15f, 1));
    std::shared_ptr<Material> wind = Glow("Tornado_Material", Color(0.78f, 0.8f, 0.86f, 0.8f), true);
    std::shared_ptr<Material> flame = MakeMaterial("RocketFlame_Material", "Particle/Additive", Color::White(), PuffTexture());
    std::shared_ptr<Material> dust = MakeMaterial("TornadoDust_Material", "Particle/Alpha", Color(0.8f, 0.74f, 0.62f, 1), PuffTexture());
};

// A red rocket with a white nose, yellow fins and a dark nozzle, 1.8 long.
std::shared_ptr<Mesh> RocketMesh() {
    MeshBuilder b;
    const Color red = Color::Bytes(230, 40, 40), white = Color::Bytes(245, 245, 245), yellow = Color::Bytes(255, 210, 40);
    // After this turn a shape's y runs along the rocket, offset by -0.7. The body from y 0 to 1.1
    // covers z -0.7 to 0.4, and the nose cone carries on from there to 0.9.
    b.SetTransform(AlongZ({0, 0.45f, -0.7f}));
    b.Cylinder({0, 0, 0}, 0.22f, 1.1f, 8, red);
    // A little wider than the 0.22 body, so the band stands proud of it instead of sharing its
    // surface and flickering.
    b.Cylinder({0, 0.5f, 0}, 0.235f, 0.12f, 8, white, false);
    b.Cone({0, 1.1f, 0}, 0.22f, 0.5f, 8, white);
    b.Cone({0, -0.12f, 0}, 0.17f, 0.14f, 8, Color::Bytes(60, 60, 70));
    b.SetTransform(UprightModel());
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // The turn is about z after the move to the rocket's axis at height 0.45, so the fins
        // circle that axis. At a = 90 the box centre 0.3 along x ends up 0.3 above the axis, at
        // height 0.75.
        b.SetTransform(UprightModel() * Mat4::Translate({0, 0.45f, -0.55f}) * Mat4::Rotate(Quat::AngleAxis(a, Vec3::Forward())));
        b.Box({0.3f, 0, 0}, {0.28f, 0.04f, 0.35f}, yellow);
    }
    // Texture coordinates can go because the paint material is made without a texture; the look
    // comes from the colours given to the shapes.
    return b.Build("ItemRocket", MeshBuilder::Uv::Drop);
}

// A round purple bomb with a chrome band, stubby fins and a red lamp on top.
std::shared_ptr<Mesh> HomingMesh() {
    MeshBuilder b;
    b.SetTransform(UprightModel());
    const Color purple = Color::Bytes(140, 50, 200), chrome = Color::Bytes(200, 205, 215), dark = Color::Bytes(50, 40, 60);
    b.Sphere({0, 0.6f, 0}, 0.55f, 1, purple);
    b.SetTransform(UprightModel() * Mat4::Translate({0, 0.6f, 0}));
    // The band reaches from 0.08 below the ball's centre to 0.08 above it, and its 0.57 radius
    // clears the 0.55 ball.
    b.Cylinder({0, -0.08f, 0}, 0.57f, 0.16f, 12, chrome, false);
    b.SetTransform(UprightModel());
    b.Box({0, 0.6f, -0.55f}, {0.08f, 0.5f, 0.35f}, dark);
    b.Box({0, 0.6f, -0.55f}, {0.7f, 0.08f, 0.3f}, dark);
    b.Sphere({0.2f, 0.75f, 0.45f}, 0.11f, 0, Color::White());
    b.Sphere({-0.2f, 0.75f, 0.45f}, 0.11f, 0, Color::White());
    // The pupils must poke through the whites: a white ends at z 0.45 + 0.11 = 0.56, a pupil at
    // 0.54 + 0.05 = 0.59. Moving one without the other can hide the pupil.
    b.Sphere({0.2f, 0.75f, 0.54f}, 0.05f, 0, Color::Bytes(20, 20, 20));
    b.Sphere({-0.2f, 0.75f, 0.54f}, 0.05f, 0, Color::Bytes(20, 20, 20));
    return b.Build("ItemHoming", MeshBuilder::Uv::Drop);
}

// A mesh of its own because MeshPart takes a single material and the lamp needs the glowing one.
// It uses the same layout as HomingMesh, so it fits on the body without an offset: the ball's top
// is at 0.6 + 0.55 = 1.15 and the lamp is centred just above, at 1.17.
std::shared_ptr<Mesh> HomingLampMesh() {
    MeshBuilder b;
    b.SetTransform(UprightModel());
    b.Sphere({0, 1.17f, 0}, 0.13f, 1, Color::White());
    return b.Build("ItemHomingLamp", MeshBuilder::Uv::Drop);
}

// The hammer as the upright swing sees it: a handle from above the
// driver's head out to a red mallet head 1.7 away, 1 above the ground.
// The swing's child frame turns upright points by -90 about x, so the
// mesh is laid out through the inverse.
Mat4 HammerFrame() { return Mat4::Rotate(Quat::AngleAxis(90, Vec3::Right())); }

std::shared_ptr<Mesh> HammerMesh() {
    MeshBuilder b;
    // Both points are in upright coordinates, and HammerFrame turns (x, y, z) into (x, -z, y). The
    // head is stored at (0, -1.75, 1.1), and the swing's -90 turn brings it back to (0, 1.1,
    // 1.75). BuildHammer places its hit point from the same numbers, so change them together.
    const Vec3 pivot{0, 2.1f, 0}, head{0, 1.1f, 1.75f};
    const Vec3 along = (head - pivot).Normalized();
    const float length = Distance(pivot, head);
    // The handle is modelled along y and turned onto the line from pivot to head, (0, -1, 1.75),
    // about 2.02 long. Moving either point keeps the handle joined to the mallet.
    const Quat handleTurn = Quat::FromToRotation(Vec3::Up(), along);
    b.SetTransform(HammerFrame() * Mat4::Translate(pivot) * Mat4::Rotate(handleTurn));
    b.Cylinder({0, 0, 0}, 0.07f, length, 6, Color::Bytes(150, 100, 50));
    b.Cylinder({0, -0.1f, 0}, 0.1f, 0.25f, 6, Color::Bytes(60, 60, 70));
    // The mallet's axis crosses the swing (x).
    b.SetTransform(HammerFrame() * Mat4::Translate(head) * Mat4::Rotate(Quat::AngleAxis(-90, Vec3::Forward())));
    const Color red = Color::Bytes(225, 45, 40), band = Color::Bytes(255, 215, 50);
    // The -90 turn about z lays y along x, so starting at -0.55 with length 1.1 centres the mallet
    // on the head point. The two bands cover -0.45 to -0.33 and 0.33 to 0.45, mirrored about it.
    b.Cylinder({0, -0.55f, 0}, 0.42f, 1.1f, 10, red);
    b.Cylinder({0, -0.45f, 0}, 0.44f, 0.12f, 10, band, false);
    b.Cylinder({0, 0.33f, 0}, 0.44f, 0.12f, 10, band, false);
    return b.Build("ItemHammer", MeshBuilder::Uv::Drop);
}

// A funnel of leaning, off-centre rings that reads as a twister when spun.
std::shared_ptr<Mesh> TornadoMesh() {
    MeshBuilder b;
    const int rings = 9;
    for (int i = 0; i < rings; ++i) {
        // Divided by rings - 1 so that t reaches exactly 1 on the top ring.
        const float t = static_cast<float>(i) / (rings - 1);
        // The squared term keeps the foot narrow and flares the top: 0.35 at t = 0, 0.975 at t =
        // 0.5 and 2.55 at t = 1.
        const float radius = 0.35f + 1.9f * t * t + 0.3f * t;
        const float a = static_cast<float>(i) * 0.9f;
        // Rings start 0.62 apart but are 0.5 tall, which leaves gaps of 0.12 between them. The
        // angle grows by 0.9 radians a ring, so the centres wind around the axis and the spin can
        // be seen.
        const Vec3 offset{0.25f * std::cos(a) * (1 - t * 0.5f), 0.1f + 0.62f * static_cast<float>(i), 0.25f * std::sin(a)};
        b.SetTransform(UprightModel() * Mat4::Translate(offset));
        const float shade = 0.75f + 0.25f * (i % 2);
        b.Cylinder({0, 0, 0}, radius, 0.5f, 10, Color(shade, shade, shade * 1.04f, 1), false);
    }
    return b.Build("ItemTornado", MeshBuilder::Uv::Drop);
}

Object* BuildRocket(Engine& e, const FlyingArt& art) {
    Object* root = e.CreateObject("ItemRocket_Prefab");
    root->AddComponent<SphereCollider>()->SetRadius(0.35f);
    // The collider sits on the root, not the model, so tilting or spinning the model leaves it in
    // place. Its lowest point is 0.45 - 0.35 = 0.1 above the root's origin.
    root->GetComponent<SphereCollider>()->SetCenter({0, 0.45f, 0});
    Object* model = MeshPart(e, "ItemRocket", root, art.rocket, art.paint);
    // Cancels the UprightModel turn baked into the mesh. The rocket looks as it was laid out,
    // while the child's own z axis points up for the behaviours that turn it.
    model->transform().localRotation = UprightRotation();
    // The flame at the nozzle, in the rocket's own frame.
    Emitter d;
    d.position = {0, 0.45f, -0.9f};
    d.direction = {0, 0, -1};
    d.rate = 70, d.lifetime = 0.12f, d.speed = 6, d.cone = 10;
    d.startSize = 0.55f, d.endSize = 0.15f;
    d.startColor = Color(1, 0.9f, 0.5f, 1), d.endColor = Color(1, 0.35f, 0.05f, 0.3f);
    // Particles stay in the rocket's frame, so the flame keeps to the nozzle at speed. At 70 a
    // second living 0.12 s, about 8 are alive at once.
    d.worldSpace = false;
    AddEmitter(e, *root, Quat::Identity(), d, art.flame);
    return root;
}

Object* BuildHoming(Engine& e, const FlyingArt& art, const std::shared_ptr<Mesh>& aLamp) {
    Object* root = e.CreateObject("ItemHoming_Prefab");
    root->AddComponent<SphereCollider>()->SetRadius(0.5f);
    root->GetComponent<SphereCollider>()->SetCenter({0, 0.6f, 0});
    Object* model = MeshPart(e, "ItemHoming", root, art.homing, art.paint);
    model->transform().localRotation = UprightRotation();
    // Hung under the model, not the root, so that the lamp takes the same rotation and stays on
    // top of the bomb when the model tilts.
    MeshPart(e, "ItemHomingLamp", model, aLamp, art.lamp);
    Object* shadow = GroundShadow(e, "ItemHomingShadow", root, 0.7f);
    shadow->transform().localRotation = UprightRotation();
    shadow->transform().localScale = {0.7f, 0.7f, 0.7f};
    // Green sparks left behind.
    Emitter d;
    d.position = {0, 0.6f, -0.6f};
    d.direction = {0, 0.3f, -1};
    d.rate = 40, d.lifetime = 0.5f, d.speed = 2, d.cone = 30;
    d.startSize = 0.35f, d.endSize = 0.05f;
    d.startColor = Color(0.5f, 1, 0.4f, 1), d.endColor = Color(0.2f, 0.6f, 1, 0);
    // The additive flame material is reused; the green-to-blue look comes from the particle
    // colours, which end at alpha 0 so the sparks fade instead of vanishing.
    AddEmitter(e, *root, Quat::Identity(), d, art.flame);
    return root;
}

Object* BuildHammer(Engine& e, const FlyingArt& art) {
    Object* root = e.CreateObject("ItemHammer_Prefab");
    // Unlike the other models this one gets no UprightRotation, since its mesh is laid out for the
    // swing's child frame.
    Object* hammer = MeshPart(e, "ItemHammer", root, art.hammer, art.paint);
    Object* dummy = e.CreateObject("ItemHammerHit_Dummy", hammer);
    // The same 90 degree turn as HammerFrame puts this point in the mesh's space, at (0, -1.75,
    // 0.9). That is 0.2 below the mallet's centre, and as a child of the hammer it follows the
    // swing.
    dummy->transform().localPosition = Quat::AngleAxis(90, Vec3::Right()) * Vec3{0, 0.9f, 1.75f};
    return root;
}

Object* BuildTornado(Engine& e, const FlyingArt& art) {
    Object* root = e.CreateObject("ItemTornado_Prefab");
    Object* funnel = MeshPart(e, "ItemTornado", root, art.tornado, art.wind);
    funnel->transform().localRotation = UprightRotation();
    // MeshPart leaves shadow casting on, which would give the see-through funnel a solid shadow.
    if (auto* r = funnel->GetComponent<MeshRenderer>()) r->castShadows = false;
    // Dust whirled up from the ground around the funnel.
    Emitter d;
    d.position = {0, 0.2f, 0};
    d.direction = {0, 1, 0};
    d.rate = 28, d.lifetime = 1.6f, d.speed = 3.5f, d.cone = 35, d.radius = 1.2f;
    d.startSize = 0.8f, d.endSize = 2.4f;
    d.startColor = Color(1, 1, 1, 0.6f), d.endColor = Color(1, 1, 1, 0);
    // Negative gravity keeps the dust climbing while drag slows its first push. With 28 a second
    // living 1.6 s, about 45 puffs are in the air.
    d.gravity = -0.15f, d.drag = 0.4f;
    AddEmitter(e, *root, Quat::Identity(), d, art.dust);
    return root;
}

}  // namespace

void RegisterFlyingItems(Engine& anEngine) {
    Resources& r = anEngine.resources();
    // The art is built once here, and the lambdas hold it by shared pointer, so it outlives this
    // call. A builder creates new objects but reuses these meshes and materials, so changing a
    // shared material changes all the items that use it.
    auto art = std::make_shared<FlyingArt>();
    art->rocket = RocketMesh();
    art->homing = HomingMesh();
    art->hammer = HammerMesh();
    art->tornado = TornadoMesh();
    auto lamp = HomingLampMesh();
    // The part after kPrefabs is the name callers load by, as the items screenshot does with
    // "Items/ItemRocket_Prefab" from the "Shared" group. Renaming it here breaks those loads.
    r.RegisterTemplate(kPrefabs + "Items/ItemRocket_Prefab", [art](Engine& e) { return BuildRocket(e, *art); });
    r.RegisterTemplate(kPrefabs + "Items/ItemHoming_Prefab", [art, lamp](Engine& e) { return BuildHoming(e, *art, lamp); });
    r.RegisterTemplate(kPrefabs + "Items/ItemHammer_Prefab", [art](Engine& e) { return BuildHammer(e, *art); });
    r.RegisterTemplate(kPrefabs + "Items/ItemTornado_Prefab", [art](Engine& e) { return BuildTornado(e, *art); });
}

}  // namespace wk::content::items
