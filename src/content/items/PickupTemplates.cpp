// The crate and the star that stand on the track, and the bursts they
// leave when collected.
#include <algorithm>
#include <cmath>

#include "content/items/ItemArt.h"
#include "content/items/ItemTemplates.h"
#include "content/karts/EffectKit.h"
#include "content/tracks/TrackParts.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace wk::content::items {

namespace {

// Distance from (u, v) to the segment from a to b. The two ends must differ, or the division is by
// zero.
float Segment(float u, float v, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // t is how far along the segment the nearest point lies, clamped so that points past an end
    // measure to that end. For (0.6, 0.7) and the stem from (0.5, 0.6) to (0.5, 0.64), t is 2.5,
    // clamped to 1, and the distance is about 0.117.
    const float t = std::clamp(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(u - ax - t * dx, v - ay - t * dy);
}

// Distance from (u, v) to the centre line of a question mark (v down).
float QuestionMark(float u, float v) {
    const float cx = 0.5f, cy = 0.36f, r = 0.17f;
    float a = std::atan2(cy - v, u - cx) * 180 / kPi;  // 0 right, 90 up
    // Moves the angle range from -180..180 to -90..270, so the arc from -50 to 200 is one unbroken
    // stretch. A point at -170 becomes 190 and counts as on the arc; without this it would be
    // measured to an end.
    if (a < -90) a += 360;
    // Right only where the arc exists; the open lower left part is replaced just below.
    float arc = std::fabs(std::hypot(u - cx, v - cy) - r);
    if (a < -50 || a > 200) {
        // Beyond the arc's ends: the distance to the nearer end.
        auto end = [&](float deg) {
            float t = deg * kPi / 180;
            return std::hypot(u - (cx + r * std::cos(t)), v - (cy - r * std::sin(t)));
        };
        arc = std::min(end(-50), end(200));
    }
    // The arc's lower right end, about (0.609, 0.490). The hook starts exactly here, so the stroke
    // has no break when the radius or centre changes.
    const float ex = cx + r * std::cos(-50 * kPi / 180), ey = cy - r * std::sin(-50 * kPi / 180);
    const float hook = Segment(u, v, ex, ey, 0.5f, 0.6f);
    const float stem = Segment(u, v, 0.5f, 0.6f, 0.5f, 0.64f);
    // Taking off 0.02 makes the dot fatter than the stroke: at CrateFace's limit of 0.058 its
    // radius is 0.078. The max keeps the distance from going negative inside it.
    const float dot = std::max(0.0f, std::hypot(u - 0.5f, v - 0.8f) - 0.02f);
    return std::min({arc, hook, stem, dot});
}

// A crate face: a white question mark outlined dark on a blue-to-cyan
// panel inside a bright orange rim.
std::shared_ptr<Texture> CrateFace() {
    return Paint("PickupItemFace", 128, 128, [](float u, float v) {
        // Distance to the nearest edge of the face. The tests run from the outside in and the
        // first match wins, so the rim covers anything beneath it.
        const float rim = std::min({u, v, 1 - u, 1 - v});
        if (rim < 0.07f) return Color::Bytes(255, 150, 20);
        if (rim < 0.1f) return Color::Bytes(200, 90, 10);
        const float d = QuestionMark(u, v);
        // Both limits use the same distance, so the dark outline follows the mark evenly, 0.032
        // wide. The white test has to come first, as white points also pass the second one.
        if (d < 0.058f) return Color::Bytes(255, 255, 255);
        if (d < 0.09f) return Color::Bytes(30, 30, 70);
        // Blend from blue to cyan, clamped to 0..1: v = 0.5 gives 0.5, and from about v = 0.92 on
        // it stays at 1.
        const float g = std::clamp(v * 1.2f - 0.1f, 0.0f, 1.0f);
        return Color(0.15f + 0.1f * g, 0.45f + 0.4f * g, 1.0f, 1);
    });
}

std::shared_ptr<Mesh> CrateMesh() {
    MeshBuilder b;
    b.SetTransform(UprightModel());
    // Half the edge, so the crate is 2 wide. It is both the size of a face and its distance from
    // the centre; the faces meet at the edges only while the two agree.
    const float h = 1.0f;
    const Vec3 up = Vec3::Up(), fwd = Vec3::Forward();
    for (const Vec3& n : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) TexturedFace(b, n * h, n, up, h);
    // The top and bottom take forward as their up direction. Using the world's up, as the sides
    // do, would be parallel to the normal and leave TexturedFace no right direction.
    TexturedFace(b, up * h, up, fwd, h);
    TexturedFace(b, -up * h, -up, fwd, h);
    return b.Build("PickupItem");
}

// A five-pointed star in the x-y plane, its faces rising 0.2 to a point on either side.
std::shared_ptr<Mesh> StarMesh() {
    MeshBuilder b;
    b.SetTransform(UprightModel());
    const float outer = 1.0f, inner = 0.45f, depth = 0.3f;
    const Color gold = Color::Bytes(255, 205, 30);
    Vec3 ring[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees so a point aims straight up, then steps 36 degrees. Even entries
        // are the tips at radius 1 and odd ones the notches at 0.45.
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 ? inner : outer;
        ring[i] = {r * std::cos(a), r * std::sin(a), 0};
    }
    const Vec3 front{0, 0, depth}, back{0, 0, -depth};
    for (int i = 0; i < 10; ++i) {
        const Vec3& p = ring[i];
        // The wrap joins the last corner back to the first and closes the outline.
        const Vec3& q = ring[(i + 1) % 10];
        // Neighbouring facets differ slightly in shade, which keeps the ridges visible even in
        // flat light.
        Color face = i % 2 ? gold : Shade(gold, 0.92f);
        // p and q are swapped compared with the front, so that the triangle's winding faces
        // outwards on this side too.
        b.Triangle(back, q, p, face);  // seen from -z
        b.Triangle(front, p, q, face);
    }
    return b.Build("PickupStar");
}

Object* BuildCrate(Engine& e, const std::shared_ptr<Mesh>& aMesh, const std::shared_ptr<Material>& aMaterial) {
    Object* root = e.CreateObject("PickupItem_Prefab");
    Object* crate = MeshPart(e, "PickupItem", root, aMesh, aMaterial);
    // The crate reaches 1 below its centre, so it floats 0.6 above the root's origin.
    crate->transform().localPosition = {0, 1.6f, 0};
    crate->transform().localRotation = UprightRotation();
    // Attached to the root, not the crate, so the shadow stays flat on the ground while the crate
    // spins or bobs.
    GroundShadow(e, "PickupItemShadow", root, 1.2f);
    return root;
}

Object* BuildStar(Engine& e, const std::shared_ptr<Mesh>& aMesh, const std::shared_ptr<Material>& aMaterial,
                  const std::shared_ptr<Material>& aSparkle) {
    Object* root = e.CreateObject("PickupStar_Prefab");
    Object* star = MeshPart(e, "PickupStar", root, aMesh, aMaterial);
    star->transform().localPosition = {0, 1.4f, 0};
    star->transform().localRotation = UprightRotation();
    // Glints: sparks that flash up around the star now and then.
    Emitter d;
    d.position = {0, 1.4f, 0};
    d.direction = {0, 1, 0};
    // Sparse by design: 5 a second living 0.5 s leaves two or three glints showing. The 0.8 radius
    // scatters them over the star instead of at its centre.
    d.rate = 5, d.lifetime = 0.5f, d.speed = 0.2f, d.cone = 180, d.radius = 0.8f;
    d.startSize = 0.9f, d.endSize = 0.1f;
    d.startColor = Color(1, 1, 0.85f, 1), d.endColor = Color(1, 0.85f, 0.3f, 0);
    d.maxParticles = 12;
    AddEmitter(e, *root, Quat::Identity(), d, aSparkle);
    GroundShadow(e, "PickupStarShadow", root, 0.8f);
    return root;
}

// Confetti and sparks bursting out of a crate or a star.
Object* PickupBurst(Engine& e, const char* aName, const std::shared_ptr<Material>& aSpark, Color aFrom, Color aTo,
                    int aCount) {
    Object* root = e.CreateObject(aName);
    Emitter d;
    d.position = {0, 1.3f, 0};
    d.direction = {0, 1, 0};
    d.lifetime = 0.7f, d.speed = 9, d.cone = 180, d.radius = 0.4f;
    d.startSize = 0.7f, d.endSize = 0.15f;
    d.startColor = aFrom, d.endColor = aTo;
    d.gravity = 1.2f, d.drag = 1.5f;
    // Continuous emission is off and the burst component supplies aCount particles. It sits on the
    // root itself, since there is a single emitter here.
    AddEmitter(e, *root, Quat::Identity(), d, aSpark)->emitting = false;
    root->AddComponent<ParticleBurst>()->count = aCount;
    return root;
}

}  // namespace

void RegisterPickupTemplates(Engine& anEngine) {
    Resources& r = anEngine.resources();
    auto crateMesh = CrateMesh();
    // Colour values above 1 brighten the painted face beyond its texture colours.
    auto crateMaterial = Lit("PickupItem_Material", Color(1.3f, 1.3f, 1.3f, 1), CrateFace());
    auto starMesh = StarMesh();
    auto starMaterial = Lit("PickupStar_Material", Color(1.15f, 1.1f, 1, 1));
    // One spark material serves the star's glints and both bursts; the tints come from the
    // particle colours, so the material itself stays white.
    auto spark = MakeMaterial("PickupSpark_Material", "Particle/Additive", Color::White(), SparkTexture());
    r.RegisterTemplate(kPrefabs + "Pickups/PickupItem_Prefab",
                       [crateMesh, crateMaterial](Engine& e) { return BuildCrate(e, crateMesh, crateMaterial); });
    r.RegisterTemplate(kPrefabs + "Pickups/PickupStar_Prefab", [starMesh, starMaterial, spark](Engine& e) {
        return BuildStar(e, starMesh, starMaterial, spark);
    });
    // The crate and star bursts run the same code and differ in name, colours and count: 40 sparks
    // from light blue to orange here, 50 golden ones for the star.
    r.RegisterTemplate(kPrefabs + "Effects/PickupItem_PS", [spark](Engine& e) {
        return PickupBurst(e, "PickupItem_PS", spark, Color(0.5f, 0.9f, 1, 1), Color(1, 0.6f, 0.1f, 0), 40);
    });
    r.RegisterTemplate(kPrefabs + "Effects/PickupStar_PS", [spark](Engine& e) {
        return PickupBurst(e, "PickupStar_PS", spark, Color(1, 0.95f, 0.5f, 1), Color(1, 0.7f, 0.1f, 0), 50);
    });
}

}  // namespace wk::content::items
