#include "content/karts/KartTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/karts/KartScript.h"

namespace wk::content {

namespace {


constexpr float kWheelRadius = 0.3f;
constexpr float kWheelWidth = 0.25f;
constexpr float kCapsuleRadius = 0.5f;

// The model's parts are laid out with x right, y up and z forward; its
// rest rotation under the root turns its own up axis into the driving
// direction, so points are given to it through the inverse of that rotation.
const Quat& ModelFromKart() {
    static const Quat q = Quat::Euler(game::KartScript::RestEuler()).Inverse();
    return q;
}
Vec3 ModelPoint(const Vec3& aKartPoint) { return ModelFromKart() * aKartPoint; }

std::shared_ptr<Material> Lit(const std::string& aName, Color aColor) {
    auto m = std::make_shared<Material>("Lit");
    m->name = aName;
    m->SetColor(aColor);
    return m;
}

std::shared_ptr<Mesh> BodyMesh() {
    MeshBuilder b;
    b.SetTransform(Mat4::Rotate(ModelFromKart()));
    const Color paint = Color::White();
    const Color trim = Color::Bytes(70, 70, 80);
    b.Box({0, 0.35f, 0}, {1.0f, 0.3f, 1.8f}, paint);          // floor pan
    b.Box({0, 0.6f, 0.55f}, {0.7f, 0.25f, 0.6f}, paint);      // bonnet
    b.Box({0, 0.65f, -0.35f}, {0.6f, 0.2f, 0.5f}, trim);      // seat
    b.Box({0, 0.95f, -0.6f}, {0.6f, 0.5f, 0.12f}, trim);      // seat back
    b.Box({0, 0.4f, 0.98f}, {1.1f, 0.18f, 0.16f}, trim);      // front bumper
    b.Box({0, 0.7f, -0.95f}, {1.1f, 0.08f, 0.25f}, paint);    // spoiler
    b.Cylinder({0, 0.75f, 0.2f}, 0.05f, 0.25f, 6, trim);     // steering column
    return b.Build("KartBody");
}

std::shared_ptr<Mesh> WheelMesh(const char* aName, std::initializer_list<float> anAxleOffsets) {
    MeshBuilder b;
    const Color tyre = Color::Bytes(35, 35, 40);
    const Color hub = Color::Bytes(200, 200, 210);
    for (float x : anAxleOffsets) {
        // The cylinder's axis (y) becomes the axle (the wheel's own x).
        b.SetTransform(Mat4::Translate({x, 0, 0}) * Mat4::Rotate(Quat::AngleAxis(-90, Vec3::Forward())));
        b.Cylinder({0, -kWheelWidth * 0.5f, 0}, kWheelRadius, kWheelWidth, 10, tyre);
        b.Cylinder({0, -kWheelWidth * 0.55f, 0}, kWheelRadius * 0.45f, kWheelWidth * 1.1f, 6, hub);
    }
    return b.Build(aName, MeshBuilder::Uv::Drop);
}

std::shared_ptr<Mesh> ShadowMesh() {
    MeshBuilder b;
    b.SetTransform(Mat4::Rotate(ModelFromKart()));
    b.Quad({-0.65f, 0, -1.0f}, {-0.65f, 0, 1.0f}, {0.65f, 0, 1.0f}, {0.65f, 0, -1.0f}, Color::White());
    return b.Build("KartShadow");
}

Object* Part(Engine& e, const std::string& aName, Object* aParent, const Vec3& aKartPosition) {
    Object* o = e.CreateObject(aName, aParent);
    o->transform().localPosition = ModelPoint(aKartPosition);
    return o;
}

// Meshes and materials shared by every kart built from one registration.
struct KartParts {
    std::shared_ptr<Mesh> body = BodyMesh();
    std::shared_ptr<Mesh> frontWheel = WheelMesh("KartWheel", {0});
    std::shared_ptr<Mesh> backWheels = WheelMesh("KartWheelsBack", {-0.6f, 0.6f});
    std::shared_ptr<Mesh> shadowMesh = ShadowMesh();
    std::shared_ptr<Material> paint = Lit("KartDefault_Material", Color::White());
    std::shared_ptr<Material> rubber = Lit("KartWheel_Material", Color::White());
    std::shared_ptr<Material> shadowMaterial = [] {
        auto m = std::make_shared<Material>("Unlit");
        m->name = "KartShadow_Material";
        m->renderQueue = RenderQueue::Transparent;
        m->blend = BlendMode::Alpha;
        m->zWrite = false;
        m->SetColor(Color(0, 0, 0, 0.45f));
        return m;
    }();
    std::shared_ptr<PhysicsMaterial> slick = std::make_shared<PhysicsMaterial>(0.0f, 0.0f);
};

Object* BuildKart(Engine& e, const KartParts& p) {
    Object* root = e.CreateObject("Kart_Prefab");
    root->layer = Layers::Player;
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(kCapsuleRadius);
    capsule->SetHeight(0.2f);
    capsule->SetCenter({0, kCapsuleRadius, 0});
    // The body sets its own velocity; surface friction would only eat into it.
    capsule->SetMaterial(p.slick);

    Object* model = e.CreateObject("Kart", root);
    model->transform().SetLocalEulerAngles(game::KartScript::RestEuler());
    model->AddComponent<MeshRenderer>(p.body, p.paint);

    const float axleHeight = kWheelRadius;
    for (const char* side : {"LF", "RF"}) {
        float x = side[0] == 'L' ? -0.6f : 0.6f;
        Object* dummy = Part(e, std::string("KartWheel_") + side + "Dummy", model, {x, axleHeight, 0.65f});
        Object* wheel = e.CreateObject(std::string("KartWheel_") + side, dummy);
        wheel->AddComponent<MeshRenderer>(p.frontWheel, p.rubber);
    }
    Part(e, "KartWheels_Back", model, {0, axleHeight, -0.6f})->AddComponent<MeshRenderer>(p.backWheels, p.rubber);

    // Mark points at the wheels' contact with the ground: rear first.
    const std::array<Vec3, 4> marks = {{{-0.6f, 0, -0.6f}, {0.6f, 0, -0.6f}, {-0.6f, 0, 0.65f}, {0.6f, 0, 0.65f}}};
    for (size_t i = 0; i < marks.size(); ++i) Part(e, "KartSkidmark" + std::to_string(i + 1) + "_Dummy", model, marks[i]);

    Object* shadow = e.CreateObject("KartShadow", root);
    shadow->transform().localPosition = {0, 0.1f, 0};
    shadow->transform().SetLocalEulerAngles(game::KartScript::RestEuler());
    auto* shadowRenderer = shadow->AddComponent<MeshRenderer>(p.shadowMesh, p.shadowMaterial);
    shadowRenderer->castShadows = false;
    return root;
}

}  // namespace

void RegisterKartTemplates(Engine& anEngine) {
    Resources& r = anEngine.resources();
    auto parts = std::make_shared<KartParts>();
    r.RegisterTemplate("BundleAssets/Shared/Prefabs/Karts/Kart_Prefab",
                       [parts](Engine& e) { return BuildKart(e, *parts); });
    // The drivers' own paints are registered with the drivers (characters/).
}

}  // namespace wk::content
