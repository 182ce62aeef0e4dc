/*
 * Turns the sculpted driver models into prefab builders, and registers them with a tinted kart
 * paint for each driver and the shield bubble. RegisterCharacters makes meshes, clips and the skin
 * once, up front; the registered functions hold them through shared pointers, so each driver built
 * later is a new set of objects over the same data. The kart's rotations are worked into the seat
 * position here, so that whoever seats a driver needs no offsets.
 */
#include "content/characters/Characters.h"

#include <memory>
#include <vector>

#include "content/characters/DriverClips.h"
#include "content/characters/DriverModels.h"
#include "content/characters/Sculpt.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/data/Loader.h"

namespace wk::content {

// Empty function in CharacterShot.cpp; the call keeps that file's static shot registration in the
// link.
void LinkCharacterShot();

namespace {

// The kart model's rest rotation under its root and the rotation it gives
// its driver; together they turn the driver half round about y.
const Quat kModelOnKart = Quat::Euler(-90, 180, 0);
const Quat kDriverOnModel = Quat::Euler(90, 0, 0);

// What one driver's template needs each time it is built. It is shared and read only by
// BuildDriver, so it must not change after registration.
struct DriverKit {
    DriverModel model;
    BodyMount mount;
    std::vector<std::shared_ptr<AnimationClip>> clips;
};

std::shared_ptr<Material> Skin() {
    auto m = std::make_shared<Material>("Lit");
    m->name = "CharacterSkin_Material";
    return m;
}

// The mesh is modelled around its joint, so aPosition is also the point the part turns about. The
// names given by BuildDriver must match the clip paths, such as "Body/ArmL".
Object* Part(Engine& e, const std::string& aName, Object* aParent, const Vec3& aPosition,
             std::shared_ptr<Mesh> aMesh, const std::shared_ptr<Material>& aSkin) {
    Object* o = e.CreateObject(aName, aParent);
    o->transform().localPosition = aPosition;
    o->AddComponent<MeshRenderer>(std::move(aMesh), aSkin);
    return o;
}

Object* BuildDriver(Engine& e, const DriverKit& aKit, const std::shared_ptr<Material>& aSkin) {
    const DriverModel& m = aKit.model;
    Object* root = e.CreateObject(m.name + "_Prefab");
    Object* body = Part(e, "Body", root, aKit.mount.position, m.body, aSkin);
    // The same yaw that the clips add to their body keys, so the driver does not flip round when a
    // clip starts.
    body->transform().localRotation = Quat::AngleAxis(aKit.mount.yaw, Vec3::Up());
    Part(e, "Head", body, m.neck, m.head, aSkin);
    // The model stores the right shoulder; the left one is its mirror image, 0.3 becoming -0.3.
    Part(e, "ArmL", body, {-m.shoulder.x, m.shoulder.y, m.shoulder.z}, m.armL, aSkin);
    Part(e, "ArmR", body, m.shoulder, m.armR, aSkin);
    AttachDriverClips(*root, aKit.clips, m.name + "Idle_Animation");
    return root;
}

// White paint with soft panel edges; the material's colour tints it.
std::shared_ptr<Texture> KartPaintTexture() {
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture>(kSize, kSize, Color::White());
    t->name = "KartPaint_Texture";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance in pixels to the nearest border: x 1, y 10 gives 1 and so the 0.86 shade,
            // while the outermost ring gets 0.72.
            int edge = std::min(std::min(x, kSize - 1 - x), std::min(y, kSize - 1 - y));
            float shade = edge == 0 ? 0.72f : edge == 1 ? 0.86f : 1.0f;
            if (y >= 3 && y <= 5 && edge > 1) shade = 1.0f;  // a highlight line near the top
            t->SetPixel(x, y, Color(shade, shade, shade, 1));
        }
    t->Apply();
    return t;
}

// A soft blue bubble around kart and driver, laid out in the kart model's frame.
std::shared_ptr<Mesh> ShieldMesh() {
    MeshBuilder b;
    // The inverse cancels the model's rest rotation, so the bubble can be written with y up and
    // still stands upright once parented to the model.
    Sculpt s(b, Mat4::Rotate(kModelOnKart.Inverse()));
    s.Ball({0, 0.95f, -0.05f}, {1.35f, 1.25f, 1.55f}, Color(1, 1, 1, 1), 2);
    return b.Build("ItemShield");
}

Object* BuildShield(Engine& e, const std::shared_ptr<Mesh>& aMesh, const std::shared_ptr<Material>& aMaterial) {
    Object* root = e.CreateObject("ItemShield_Prefab");
    auto* r = root->AddComponent<MeshRenderer>(aMesh, aMaterial);
    r->castShadows = false;
    return root;
}

std::shared_ptr<Material> ShieldMaterial() {
    auto m = std::make_shared<Material>("Lit");
    m->name = "ItemShield_Material";
    m->renderQueue = RenderQueue::Transparent;
    m->blend = BlendMode::Alpha;
    // Without depth writes the bubble does not hide transparent things drawn after it, and with
    // culling off its far wall shows through the near one.
    m->zWrite = false;
    m->cull = CullMode::Off;
    m->SetColor(Color(0.45f, 0.85f, 1.0f, 0.32f));
    return m;
}

}  // namespace

void RegisterCharacters(Engine& anEngine) {
    LinkCharacterShot();
    Resources& r = anEngine.resources();
    // The seat in the driver template's frame: the kart's placement turned back.
    const Quat driverOnKart = kModelOnKart * kDriverOnModel;
    // The two rotations combine to a half turn about y, so the seat (0, 0.72, -0.38) becomes (0,
    // 0.72, 0.38) here and lands back on the seat once the kart turns the driver.
    BodyMount mount{driverOnKart.Inverse() * kSeatOnKart, driverOnKart.Inverse().EulerAngles().y};

    auto skin = Skin();
    // A shared slot for the texture: the first paint loaded fills it and the other drivers' paints
    // reuse it.
    auto paint = std::make_shared<std::shared_ptr<Texture>>();
    for (DriverModel& model : BuildDriverModels()) {
        auto kit = std::make_shared<DriverKit>();
        kit->clips = BuildDriverClips(model, mount);
        kit->mount = mount;
        // Moved only after the clips have been built from the model. The name below refers to the
        // kit's copy, since the moved-from one can no longer be relied on.
        kit->model = std::move(model);
        const std::string& name = kit->model.name;
        r.RegisterTemplate(game::Loader::ResourcePath("Shared", "Prefabs/", "Characters/" + name + "_Prefab"),
                           [kit, skin](Engine& e) { return BuildDriver(e, *kit, skin); });

        std::string material = "Kart" + name + "_Material";
        Color color = kit->model.kartColor;
        r.RegisterAsset(game::Loader::ResourcePath("Shared", "Materials/", "Karts/" + material), AssetKind::Material,
                        [material, color, paint]() -> std::shared_ptr<Asset> {
                            if (!*paint) *paint = KartPaintTexture();
                            auto m = std::make_shared<Material>("Lit");
                            m->name = material;
                            m->SetColor(color);
                            m->SetMainTexture(*paint);
                            return m;
                        });
    }

    auto shieldMesh = ShieldMesh();
    auto shieldMaterial = ShieldMaterial();
    r.RegisterTemplate(game::Loader::ResourcePath("Shared", "Prefabs/", "Items/ItemShield_Prefab"),
                       [shieldMesh, shieldMaterial](Engine& e) { return BuildShield(e, shieldMesh, shieldMaterial); });
}

}  // namespace wk::content
