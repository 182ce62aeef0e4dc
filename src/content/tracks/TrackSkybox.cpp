// The distant world around the origin, drawn by the skybox camera: a banded
// sky dome, a glowing horizon tube, the sun, clouds and far scenery of the theme.
#include <cmath>

#include "content/tracks/TrackParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace wk::content {

namespace {

// Unit direction from two angles in radians. Azimuth 0 is +x and a quarter turn is +z; elevation 0
// is the horizon and a quarter turn is straight up.
Vec3 Dir(float azimuth, float elevation) {
    return {std::cos(elevation) * std::cos(azimuth), std::sin(elevation), std::cos(elevation) * std::sin(azimuth)};
}

}  // namespace

void BuildSkybox(TrackContext& c) {
    const TrackTheme& t = c.look;
    const std::string theme = ThemeName(c.spec.theme);

    MeshBuilder sky;
    const int seg = 24;
    const float R = 450;
    // Edges of the bands as elevations in radians, from just below the horizon to the zenith.
    // Eight edges make seven bands, and they are narrow near the horizon, where the colour changes
    // fastest.
    const float bands[] = {-0.3f, 0.0f, 0.08f, 0.2f, 0.4f, 0.7f, 1.1f, 1.5708f};
    const int bandCount = static_cast<int>(sizeof bands / sizeof bands[0]);
    for (int b = 0; b + 1 < bandCount; ++b) {
        float e0 = bands[b], e1 = bands[b + 1];
        // Horizon, a pale band, then the deep colour overhead.
        float k = std::clamp((e0 + e1) * 0.5f / 0.45f, 0.0f, 1.0f);
        Color pale = Lerp(t.skyTop, Color::White(), 0.45f);
        // k is the band's middle elevation over 0.45, clamped to 1. The band from 0.08 to 0.2 has
        // k = 0.31 and is 62 percent of the way from horizon to pale; the next has k = 0.67, a
        // third of the way from pale to the top colour. From 0.4 up it is the plain top colour.
        Color col = k < 0.5f ? Lerp(t.skyHorizon, pale, k * 2) : Lerp(pale, t.skyTop, k * 2 - 1);
        // The band below the horizon takes the colour of the land, so the dome appears to run into
        // the ground.
        if (e0 < 0) col = c.spec.theme == Theme::City ? t.groundAlt : t.ground;
        for (int i = 0; i < seg; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / seg, a1 = 2 * kPi * static_cast<float>(i + 1) / seg;
            Vec3 p00 = Dir(a0, e0) * R, p10 = Dir(a1, e0) * R, p01 = Dir(a0, e1) * R, p11 = Dir(a1, e1) * R;
            // Seen from inside.
            sky.Triangle(p00, p10, p11, col);
            // In the last band the upper corners meet at the zenith, so one triangle fills the
            // slice and the second would have no area.
            if (b + 2 < bandCount) sky.Triangle(p00, p11, p01, col);
        }
    }
    Object* dome = MeshObject(c.engine, "SkyDome", c.skybox, sky, {UnlitMaterial(theme + "Sky")});

    // A tube of warm haze along the horizon.
    MeshBuilder tube;
    // Smaller than the dome's 450, so the haze stands in front of it. The ring has twice the
    // dome's segments.
    const float tr = 420;
    for (int i = 0; i < seg * 2; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / (seg * 2), a1 = 2 * kPi * static_cast<float>(i + 1) / (seg * 2);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const float h[] = {-10, 14, 40};
        for (int b = 0; b < 2; ++b) {
            Color col = b == 0 ? Lerp(t.skyGlow, t.skyHorizon, 0.35f) : t.skyHorizon;
            Vec3 lo0 = d0 * tr + Vec3{0, h[b], 0}, lo1 = d1 * tr + Vec3{0, h[b], 0};
            Vec3 hi0 = d0 * tr + Vec3{0, h[b + 1], 0}, hi1 = d1 * tr + Vec3{0, h[b + 1], 0};
            tube.Triangle(lo0, lo1, hi1, col);
            tube.Triangle(lo0, hi1, hi0, col);
        }
    }
    MeshObject(c.engine, "SkyTube", c.skybox, tube, {UnlitMaterial(theme + "SkyTube")});

    // Sun disc opposite the light's direction, and clouds.
    MeshBuilder sun;
    Vec3 toSun = Dir(-0.6f, 0.55f);
    Vec3 up{0, 1, 0};
    // Two axes at right angles to the sun's direction, so the disc faces the origin. The cross
    // product needs a direction that isn't straight up, and this one is well below that.
    Vec3 su = Cross(up, toSun).Normalized(), sv = Cross(toSun, su).Normalized();
    Vec3 centre = toSun * 400;
    for (int i = 0; i < 10; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / 10, a1 = 2 * kPi * static_cast<float>(i + 1) / 10;
        Vec3 p0 = centre + (su * std::cos(a0) + sv * std::sin(a0)) * 26, p1 = centre + (su * std::cos(a1) + sv * std::sin(a1)) * 26;
        // Drawn in both windings so that the disc shows whichever way its corners run.
        sun.Triangle(centre, p0, p1, Color::Bytes(255, 248, 214));
        sun.Triangle(centre, p1, p0, Color::Bytes(255, 248, 214));
    }
    MeshObject(c.engine, "Sun", c.skybox, sun, {UnlitMaterial(theme + "Sun")});
    // One object per cloud, so that each picks its own level of detail: the
    // coarse one for quality levels that bias towards it.
    Object* cloudObj = c.engine.CreateObject("Clouds", c.skybox);
    // The squash works on the parent, so it lowers the clouds as well as flattening them. One
    // placed at elevation 0.6 is 186 high before scaling and about 65 after.
    cloudObj->transform().localScale = {1, 0.35f, 1};
    auto cloudMaterial = UnlitMaterial(theme + "Clouds");
    for (int i = 0; i < 18; ++i) {
        float a = c.Random(0, 2 * kPi), e = c.Random(0.25f, 0.6f);
        Vec3 p = Dir(a, e) * 330;
        MeshBuilder cloud, coarse;
        for (int k = 0; k < 3; ++k) {
            float radius = c.Random(12, 22);
            Vec3 at = p + Vec3{c.Random(-20, 20), c.Random(-3, 3), c.Random(-20, 20)};
            // Both meshes use the same centre and radius for each puff, so a cloud keeps its place
            // and size when the level changes.
            cloud.Sphere(at, radius, 1, Color::Bytes(255, 255, 255), 0.15f);
            coarse.Sphere(at, radius, 0, Color::Bytes(255, 255, 255), 0.15f);
        }
        std::string name = "Cloud" + std::to_string(i + 1);
        Object* one = MeshObject(c.engine, name, cloudObj, cloud, {cloudMaterial});
        // Set here because the loop at the end reaches only direct children of the skybox, and the
        // clouds sit one level lower.
        one->layer = Layers::Skybox;
        auto* r = one->GetComponent<MeshRenderer>();
        r->lodMesh = coarse.Build(name + "Coarse", UvFor(r->materials));
        // The renderer divides this by the quality level's LOD bias. A bias of 2 gives 200, nearer
        // than the clouds, and so picks the coarse mesh.
        r->lodDistance = 400;  // beyond the clouds, but not for a biased quality level
    }

    // Far scenery on a ring, in sectors that the sky camera culls when it
    // looks away from them.
    constexpr int kSectors = 8, kSpots = 40;
    std::vector<MeshBuilder> sectors(kSectors);
    for (int i = 0; i < kSpots; ++i) {
        // Integer arithmetic puts five neighbouring spots in each sector: spots 0 to 4 go to
        // sector 0, and spot 12 to 96 / 40 = 2.
        MeshBuilder& far = sectors[static_cast<size_t>(i * kSectors / kSpots)];
        // The random shift is at most 0.8 of the gap between spots, so they keep their order round
        // the ring and stay within the sector's arc.
        float a = 2 * kPi * (static_cast<float>(i) + c.Random(0, 0.8f)) / kSpots;
        float r = c.Random(280, 340);
        // The foot lies 4 below the origin's level, so the lower edge doesn't show above the
        // horizon.
        Vec3 p{std::cos(a) * r, -4, std::sin(a) * r};
        Color col = i % 2 ? t.farA : t.farB;
        switch (c.spec.theme) {
            case Theme::Western: {
                float w = c.Random(18, 40), h = c.Random(25, 70);
                far.Cylinder(p, w, h, 7, col);
                far.Cylinder(p + Vec3{0, h, 0}, w * 0.9f, 4, 7, Shade(col, 0.85f));
                break;
            }
            case Theme::City: {
                // Three towers scattered round each spot, each with a half-width block on its
                // roof, give an uneven skyline.
                for (int k = 0; k < 3; ++k) {
                    Vec3 q = p + Vec3{c.Random(-20, 20), 0, c.Random(-20, 20)};
                    float w = c.Random(12, 26), h = c.Random(30, 130);
                    far.Box(q + Vec3{0, h / 2, 0}, {w, h, w}, k % 2 ? t.farA : t.farB);
                    far.Box(q + Vec3{0, h + 2, 0}, {w * 0.5f, 4, w * 0.5f}, Shade(col, 0.8f));
                }
                break;
            }
            case Theme::Farm: {
                far.Sphere(p, c.Random(40, 70), 1, col, 0.1f);
                if (i % 5 == 0) {
                    far.Cylinder(p + Vec3{0, 20, 0}, 2, 26, 6, Color::White());
                    far.Box(p + Vec3{0, 46, 0}, {26, 2, 1}, Color::Bytes(240, 240, 240));
                    far.Box(p + Vec3{0, 46, 0}, {2, 26, 1}, Color::Bytes(240, 240, 240));
                }
                break;
            }
            case Theme::Jurassic: {
                float w = c.Random(40, 70), h = c.Random(50, 110);
                far.Cone(p, w, h, 7, col);
                // Spots 0, 9, 18, 27 and 36 become volcanoes. At 0.8 h the mountain has narrowed
                // to 0.2 w, so the glowing cone of 0.22 w covers its tip, and the smoke hangs
                // above it at 1.2 h.
                if (i % 9 == 0) {
                    far.Cone(p + Vec3{0, h * 0.8f, 0}, w * 0.22f, h * 0.25f, 7, t.skyGlow);
                    far.Sphere(p + Vec3{0, h * 1.2f, 0}, 18, 1, Color::Bytes(90, 80, 80), 0.3f);
                }
                break;
            }
        }
    }
    Object* far = c.engine.CreateObject("FarScenery", c.skybox);
    auto farMaterial = LitMaterial(theme + "Far");
    for (int k = 0; k < kSectors; ++k)
        MeshObject(c.engine, "FarScenery" + std::to_string(k + 1), far, sectors[static_cast<size_t>(k)], {farMaterial})->layer =
            Layers::Skybox;

    // Runs last, when the direct children all exist. Clouds and far sectors are grandchildren and
    // got their layer when they were made.
    for (Transform* child : c.skybox->transform().Children()) child->object().layer = Layers::Skybox;
    c.skybox->layer = Layers::Skybox;
    (void)dome;
}

}  // namespace wk::content
