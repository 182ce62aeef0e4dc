/*
 * Supplies the frame turns, materials and mesh helpers that the item and pickup builders share.
 * Meshes are built through UprightModel and shown on a child rotated by UprightRotation; the two
 * cancel, so a model appears as laid out while its own z axis points up. Use both or neither, or
 * the model lies on its side. Lit and Glow make a new material at each call, whereas the ground
 * shadow keeps one material and one disc for all its users.
 */
#include "content/items/ItemArt.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/karts/KartScript.h"

namespace wk::content::items {

Quat UprightRotation() { return Quat::Euler(game::KartScript::RestEuler()); }
Mat4 UprightModel() { return Mat4::Rotate(UprightRotation().Inverse()); }

std::shared_ptr<Material> Lit(const std::string& aName, Color aColor, std::shared_ptr<Texture> aTexture) {
    auto m = std::make_shared<Material>("Lit");
    m->name = aName;
    m->SetColor(aColor);
    if (aTexture) m->SetMainTexture(std::move(aTexture));
    return m;
}

std::shared_ptr<Material> Glow(const std::string& aName, Color aColor, bool aBlend) {
    auto m = std::make_shared<Material>("Unlit");
    m->name = aName;
    m->SetColor(aColor);
    if (aBlend) {
        // Drawn after the opaque things and without writing depth, so a glow does not hide what is
        // drawn behind it later.
        m->renderQueue = RenderQueue::Transparent;
        m->blend = BlendMode::Alpha;
        m->zWrite = false;
    }
    return m;
}

void TexturedFace(MeshBuilder& b, const Vec3& c, const Vec3& n, const Vec3& up, float h, Color color) {
    // anUp must not be parallel to aNormal, or the cross product is zero and the face collapses.
    // For a normal of +z and up +y, right is -x, as seen by someone facing the front.
    const Vec3 right = Cross(n, up).Normalized() * h;
    const Vec3 u = up.Normalized() * h;
    const Vec3 tl = c - right + u, tr = c + right + u, br = c + right - u, bl = c - right - u;
    b.Triangle(tl, tr, br, color, {0, 1}, {1, 1}, {1, 0});
    b.Triangle(tl, br, bl, color, {0, 1}, {1, 0}, {0, 0});
}

Object* MeshPart(Engine& e, const std::string& aName, Object* aParent, std::shared_ptr<Mesh> aMesh,
                 std::shared_ptr<Material> aMaterial) {
    Object* o = e.CreateObject(aName, aParent);
    o->AddComponent<MeshRenderer>(std::move(aMesh), std::move(aMaterial));
    return o;
}

Object* GroundShadow(Engine& e, const std::string& aName, Object* aParent, float aRadius) {
    // Built on the first call and kept until the program ends.
    static const std::shared_ptr<Material> material = Glow("ItemShadow_Material", Color(0, 0, 0, 0.35f), true);
    static const std::shared_ptr<Mesh> disc = [] {
        MeshBuilder b;
        b.Cylinder({0, 0.04f, 0}, 1, 0.01f, 12, Color::White(), true);
        return b.Build("ItemShadow");
    }();
    Object* o = MeshPart(e, aName, aParent, disc, material);
    // The disc has radius 1, so the scale is the radius. Height stays at 1 to keep the disc 0.04
    // above the ground, clear of flicker.
    o->transform().localScale = {aRadius, 1, aRadius};
    if (auto* r = o->GetComponent<MeshRenderer>()) r->castShadows = false;
    return o;
}

}  // namespace wk::content::items
