// What lines a track: plants, rocks and buildings of its theme, the start
// gantry, grandstands with crowds, bridge and tunnel structures, and the
// loose "Dynamic" scenery that karts can knock about.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "content/tracks/TrackParts.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/camera/CrowdScrollScript.h"

namespace wk::content {

namespace {

// Pads the number to at least two digits, so 3 gives "Crowd_Stand03" and 100 keeps its three
// digits. The buffer holds 63 characters, and snprintf cuts a longer name short instead of
// overrunning it.
std::string Numbered(const std::string& aPrefix, int aNumber) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02d", aPrefix.c_str(), aNumber);
    return buf;
}

// Scenery far from the camera draws from a simpler mesh: each shape below
// builds into both, the stand-in with fewer faces.
struct Detail {
    // Both references point into a cell of the map in SceneryCells. Map nodes stay put while other
    // cells are added, so a Detail stays valid until that map goes.
    MeshBuilder& near;
    MeshBuilder& far;
};

// Scenery in square cells with a stand-in mesh each, so that cameras cull
// the cells behind them and draw the far ones cheaply.
class SceneryCells {
public:
    static constexpr float kSize = 64;
    Detail At(const Vec3& p) {
        // floor, not a plain cast, because a cast rounds towards zero and would put x = -10 and x
        // = 10 in the same cell; floor gives -1 and 0. The first use of a cell creates it with
        // empty builders. A shape belongs wholly to the cell of the point passed in, even where it
        // overhangs the edge.
        auto& cell = cells_[{static_cast<int>(std::floor(p.x / kSize)), static_cast<int>(std::floor(p.z / kSize))}];
        return {cell.first, cell.second};
    }
    // Stand-ins from `aLodDistance` on (divided by the quality level's LOD bias).
    void Build(TrackContext& c, const std::string& aName, const std::shared_ptr<Material>& aMaterial,
               float aLodDistance) {
        // Call this once, after the last shape is placed: it empties the builders as it goes, so a
        // second call would find the same cells with nothing in them. Cells exist only where At
        // was called, so bare land costs no objects.
        Object* group = c.engine.CreateObject(aName, c.scenery);
        for (auto& [key, meshes] : cells_) {
            std::string name = aName + "_" + std::to_string(key.first) + "_" + std::to_string(key.second);
            auto* r = MeshObject(c.engine, name, group, meshes.first, {aMaterial})->GetComponent<MeshRenderer>();
            r->lodMesh = meshes.second.Build(name + "Far", UvFor(r->materials));
            r->lodDistance = aLodDistance;
            meshes = {};  // the cell's builders go as soon as its meshes are made
        }
    }

private:
    std::map<std::pair<int, int>, std::pair<MeshBuilder, MeshBuilder>> cells_;
};

// Kind 0 stacks two cones as a conifer; other kinds get a round crown. The crown starts at 1.6 s,
// below the trunk's top at 2.2 s, so no gap shows. The conifer's upper cone ends at 3.4 + 2.6 =
// 6.0 s, and the single far cone at 1.6 + 4.4 = 6.0 s, so the height holds when the meshes swap.
void Tree(Detail d, const TrackTheme& t, Vec3 p, float s, int kind) {
    d.near.Cylinder(p, 0.35f * s, 2.2f * s, 5, t.trunk);
    d.far.Cylinder(p, 0.35f * s, 2.2f * s, 3, t.trunk, false);
    if (kind == 0) {
        d.near.Cone(p + Vec3{0, 1.6f * s, 0}, 1.9f * s, 3.2f * s, 6, t.plant);
        d.near.Cone(p + Vec3{0, 3.4f * s, 0}, 1.4f * s, 2.6f * s, 6, t.plantDark);
        d.far.Cone(p + Vec3{0, 1.6f * s, 0}, 1.9f * s, 4.4f * s, 4, t.plant, false);
    } else {
        d.near.Sphere(p + Vec3{0, 3.0f * s, 0}, 1.8f * s, 0, t.plant, 0.2f);
        d.far.Cone(p + Vec3{0, 1.6f * s, 0}, 1.8f * s, 3.4f * s, 4, t.plant, false);
    }
}

// The far mesh replaces both arms with one bar through the column, 2.2 s wide. Near, each arm is a
// box reaching sideways out of the column and an upright cylinder that starts at the height of the
// box's centre, so the two overlap at the elbow.
void Cactus(Detail d, const TrackTheme& t, Vec3 p, float s) {
    d.far.Cylinder(p, 0.45f * s, 4.2f * s, 4, t.plant, false);
    d.far.Box(p + Vec3{0, 2.1f * s, 0}, Vec3{2.2f, 0.4f, 0.5f} * s, t.plantDark);
    MeshBuilder& b = d.near;
    b.Cylinder(p, 0.45f * s, 4.2f * s, 6, t.plant);
    b.Cylinder(p + Vec3{0.45f * s, 1.6f * s, 0}, 0.3f * s, 0.3f * s, 5, t.plant);
    b.Box(p + Vec3{0.9f * s, 1.75f * s, 0}, Vec3{0.9f, 0.5f, 0.55f} * s, t.plantDark);
    b.Cylinder(p + Vec3{1.2f * s, 1.75f * s, 0}, 0.28f * s, 1.6f * s, 5, t.plant);
    b.Box(p + Vec3{-0.8f * s, 2.5f * s, 0}, Vec3{0.8f, 0.45f, 0.5f} * s, t.plantDark);
    b.Cylinder(p + Vec3{-1.1f * s, 2.5f * s, 0}, 0.25f * s, 1.2f * s, 5, t.plant);
}

void Palm(Detail d, const TrackTheme& t, Vec3 p, float s, float turn) {
    d.near.Cylinder(p, 0.4f * s, 5.5f * s, 5, t.trunk);
    d.far.Cylinder(p, 0.4f * s, 5.5f * s, 3, t.trunk, false);
    Vec3 top = p + Vec3{0, 5.5f * s, 0};
    // A leaf is one triangle drawn twice with opposite winding, so it shows from above and below,
    // with a colour for each face. The tip lies 3.2 s out and 1.2 s below the top of the trunk,
    // which makes the leaf droop.
    auto leaf = [&](MeshBuilder& b, float a, float width, Color up, Color down) {
        Vec3 dir{std::cos(a), 0, std::sin(a)}, side{-dir.z, 0, dir.x};
        Vec3 tip = top + dir * (3.2f * s) + Vec3{0, -1.2f * s, 0};
        b.Triangle(top, tip + side * (width * s), tip - side * (width * s), up);
        b.Triangle(top, tip - side * (width * s), tip + side * (width * s), down);
    };
    for (int k = 0; k < 5; ++k)
        leaf(d.near, turn + static_cast<float>(k) * 2 * kPi / 5, 0.8f, k % 2 ? t.plant : t.plantDark,
             k % 2 ? t.plantDark : t.plant);
    // Three leaves 120 degrees apart replace five at 72, and are wider (1.0 against 0.8) to fill
    // out the thinner crown.
    for (int k = 0; k < 3; ++k) leaf(d.far, turn + static_cast<float>(k) * 2 * kPi / 3, 1.0f, t.plant, t.plantDark);
}

// Both shapes reach below p, so a rock looks bedded in sloping ground. Their tops nearly agree:
// the sphere ends at 0.4 + 1.3 = 1.7 s and the cone at -0.4 + 2.0 = 1.6 s.
void Rock(Detail d, const TrackTheme& t, Vec3 p, float s, bool dark) {
    d.near.Sphere(p + Vec3{0, 0.4f * s, 0}, 1.3f * s, 0, dark ? t.rockDark : t.rock, 0.35f);
    d.far.Cone(p + Vec3{0, -0.4f * s, 0}, 1.3f * s, 2.0f * s, 4, dark ? t.rockDark : t.rock, false);
}

// A house facing `facing` (a unit direction in x and z).
// `detailed` adds windows, doors and porches; stand-ins leave them out.
void BuildingInto(MeshBuilder& b, const TrackTheme& t, Theme theme, Vec3 p, Vec3 facing, float s, int variant,
                  float tall, bool detailed) {
    // From here on coordinates are local to the house: +z is the side towards `facing`, so doors,
    // porches and windows sit at positive z, and y = 0 is the height of p.
    Mat4 m = Mat4::TRS(p, Quat::LookRotation(facing, Vec3::Up()), Vec3::One());
    b.SetTransform(m);
    Color walls[] = {t.accentA, t.accentB, t.accentC, t.wood};
    // `variant` must not be negative, or the remainder would index before the array. BuildScenery
    // passes its count of placed houses, which starts at 0 and so cycles through the four colours.
    Color wall = walls[variant % 4];
    switch (theme) {
        case Theme::Western: {
            b.Box({0, 2.5f * s, 0}, Vec3{7, 5, 6} * s, t.wood);
            b.Box({0, 5.6f * s, 2.9f * s}, Vec3{7.4f, 2.2f, 0.3f} * s, wall);  // false front
            // This leaves only the switch, so the transform is still reset at the end.
            if (!detailed) break;
            b.Box({0, 2.6f * s, 3.6f * s}, Vec3{7, 0.2f, 1.4f} * s, t.trunk);  // porch roof
            // The wall's front face is at 3 s. Centring the thin panels at 3.02 s makes them stand
            // slightly proud of it, so door and window don't flicker against the wall.
            b.Box({-1.6f * s, 1.4f * s, 3.02f * s}, Vec3{1.2f, 2.4f, 0.1f} * s, t.trunk);
            b.Box({1.8f * s, 2.2f * s, 3.02f * s}, Vec3{1.4f, 1.0f, 0.1f} * s, t.water);
            break;
        }
        case Theme::City: {
            float h = (8 + tall) * s;
            b.Box({0, h / 2, 0}, Vec3{9 * s, h, 9 * s}, wall);
            // One window band for each 3 s of height, stopping a unit below the roof. With s = 1
            // and tall = 4 the house is 12 high and gets bands at 2.5, 5.5 and 8.5; the next, at
            // 11.5, fails the test against 11.
            for (float y = 2.5f * s; detailed && y < h - 1; y += 3 * s)
                b.Box({0, y, 4.52f * s}, Vec3{7.5f * s, 1.2f * s, 0.1f}, t.skyHorizon);
            b.Box({0, h + 0.4f * s, 0}, Vec3{9.4f, 0.8f, 9.4f} * s, t.rockDark);
            break;
        }
        case Theme::Farm: {
            b.Box({0, 3 * s, 0}, Vec3{8, 6, 10} * s, variant % 2 ? t.wood : t.accentC);
            // The two roof slopes meet at a ridge 9 s high and overhang the walls, 4.6 s against 4
            // s. The gable triangles below list their corners in opposite orders so that each
            // faces outwards.
            b.Quad({-4.6f * s, 6 * s, -5 * s}, {-4.6f * s, 6 * s, 5 * s}, {0, 9 * s, 5 * s}, {0, 9 * s, -5 * s}, t.rockDark);
            b.Quad({0, 9 * s, -5 * s}, {0, 9 * s, 5 * s}, {4.6f * s, 6 * s, 5 * s}, {4.6f * s, 6 * s, -5 * s}, t.rockDark);
            b.Triangle({-4 * s, 6 * s, 5 * s}, {4 * s, 6 * s, 5 * s}, {0, 9 * s, 5 * s}, t.accentC);
            b.Triangle({-4 * s, 6 * s, -5 * s}, {0, 9 * s, -5 * s}, {4 * s, 6 * s, -5 * s}, t.accentC);
            if (detailed) b.Box({0, 2 * s, 5.02f * s}, Vec3{3, 4, 0.1f} * s, t.accentC);
            if (variant % 3 == 0) {
                b.Cylinder({7 * s, 0, 0}, 2.2f * s, 11 * s, 10, t.rock);
                b.Sphere({7 * s, 11 * s, 0}, 2.2f * s, 1, t.accentA);
            }
            break;
        }
        case Theme::Jurassic: {
            b.Cylinder({0, 0, 0}, 3.2f * s, 3.2f * s, 7, t.wood);
            b.Cone({0, 3.2f * s, 0}, 4.4f * s, 3.6f * s, 7, t.groundAlt);
            if (detailed) b.Box({0, 1.2f * s, 3.1f * s}, Vec3{1.4f, 2.4f, 0.4f} * s, t.rockDark);
            break;
        }
    }
    // The builder is shared by the whole cell, so the house's transform must not stay on it:
    // shapes given in world coordinates would land in this house's frame.
    b.SetTransform(Mat4::Identity());
}

// Both meshes get the same variant and height, so wall colour, silo and outline match across the
// swap.
void Building(Detail d, const TrackTheme& t, Theme theme, Vec3 p, Vec3 facing, float s, int variant, float tall) {
    BuildingInto(d.near, t, theme, p, facing, s, variant, tall, true);
    BuildingInto(d.far, t, theme, p, facing, s, variant, tall, false);
}

// Four pictures of a row of four spectators stacked vertically: they bob and
// wave in turn when the flip-book runs.
std::shared_ptr<Texture> CrowdTexture(const TrackTheme& t) {
    // Each of the four frames is 64 pixels high and each spectator 16 wide. BuildFeatures relies
    // on this layout: a quarter of the texture's height is one frame.
    auto tex = std::make_shared<Texture>(64, 256, Shade(t.rockDark, 0.8f));
    tex->name = "CrowdFrames";
    tex->releaseAfterUpload = true;  // made with each track; nothing reads it back
    const Color shirts[] = {t.accentA, t.accentB, t.accentC, Color::Bytes(240, 120, 200), Color::Bytes(120, 210, 120)};
    const Color skin = Color::Bytes(240, 200, 160);
    // Both ends of a rectangle are inclusive, and it is clamped to the picture.
    auto rect = [&](int x0, int y0, int x1, int y1, Color col) {
        for (int y = std::max(0, y0); y <= std::min(255, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(63, x1); ++x) tex->SetPixel(x, y, col);
    };
    for (int frame = 0; frame < 4; ++frame)
        for (int p = 0; p < 4; ++p) {
            int top = frame * 64, x = p * 16;
            // Neighbours take turns: frame 0 raises spectators 1 and 3, frame 1 raises 0 and 2,
            // and so on.
            bool up = (frame + p) % 2 == 1;
            int bob = up ? 4 : 0;
            // Steps of two modulo five give the four people in a frame different shirts: 0, 2, 4
            // and 1 in frame 0.
            Color shirt = shirts[(p * 2 + frame / 2) % 5];
            // Only the upper edge moves with the bob. The lower edge stays on the frame's last
            // row, so a raised spectator stretches and doesn't float off the step.
            rect(x + 4, top + 30 - bob, x + 11, top + 63, shirt);         // body
            rect(x + 5, top + 16 - bob, x + 10, top + 28 - bob, skin);    // head
            if (up) {
                rect(x + 1, top + 10 - bob, x + 3, top + 34 - bob, skin);  // waving arms
                rect(x + 12, top + 10 - bob, x + 14, top + 34 - bob, skin);
            } else {
                rect(x + 2, top + 32, x + 3, top + 50, shirt);
                rect(x + 12, top + 32, x + 13, top + 50, shirt);
            }
        }
    tex->Apply();
    return tex;
}

}  // namespace

void BuildScenery(TrackContext& c) {
    const TrackTheme& t = c.look;
    const auto& samples = c.layout.Samples();
    SceneryCells plants, rocks, houses;

    // Buildings in a band beside the road, facing it.
    int houseCount = c.spec.theme == Theme::City ? 150 : c.spec.theme == Theme::Jurassic ? 16 : 28;
    // k counts houses that were placed and `tries` counts attempts, so a crowded circuit ends with
    // fewer houses instead of looping forever. A City stops after 150 * 20 = 3000 attempts.
    for (int k = 0, tries = 0; k < houseCount && tries < houseCount * 20; ++tries) {
        // The layout must have at least one sample: with none, size() - 1 wraps round to a huge
        // number.
        const PathSample& s = samples[static_cast<size_t>(c.Random(0, static_cast<float>(samples.size() - 1)))];
        float side = c.Random(0, 1) < 0.5f ? -1.0f : 1.0f;
        float off = s.HalfZone() + c.Random(12, c.spec.theme == Theme::City ? 90 : 45);
        Vec3 p = s.Side(side * off);
        // The offset clears only the stretch of road it was measured from. Another part of the
        // circuit may pass close by, so the spot is also tested against the whole zone.
        if (c.ClearanceFromZone(p) < 11) continue;
        p.y = c.LandHeight(p.x, p.z) - 0.3f;
        // Skips land more than 5 below the road, where a house would stand in a hollow.
        if (p.y < s.position.y - 5) continue;
        // `s.right * -side` points from the house back to the road. The last draw adds height, and
        // only City houses use it.
        Building(houses.At(p), t, c.spec.theme, p, s.right * -side, c.Random(0.9f, 1.3f), k, c.Random(0, 30));
        ++k;
    }

    // Plants and rocks scattered over the land around the circuit.
    Vec3 lo = c.layout.BoundsMin() - Vec3{120, 0, 120}, hi = c.layout.BoundsMax() + Vec3{120, 0, 120};
    // Indexed by the theme's enum value, so the order here must follow the order of Theme.
    const int counts[] = {500, 260, 750, 950};  // Western, City, Farm, Jurassic
    int plantCount = counts[static_cast<int>(c.spec.theme)];
    for (int k = 0, tries = 0; k < plantCount && tries < plantCount * 8; ++tries) {
        Vec3 p{c.Random(lo.x, hi.x), 0, c.Random(lo.z, hi.z)};
        float clear = c.ClearanceFromZone(p);
        if (clear < 3) continue;
        // Beyond 50 units about 70 in 100 candidates are dropped. They use up a try but don't
        // count as plants, so the loop goes on and puts more of them near the road.
        if (clear > 50 && c.Random(0, 1) < 0.7f) continue;  // denser near the road
        p.y = c.LandHeight(p.x, p.z) - 0.2f;
        float s = c.Random(0.8f, 1.6f);
        // Cutting off the fraction gives 0 to 9, each about equally likely, so the tests below
        // read as tenths: `pick < 7` is about 70 percent.
        int pick = static_cast<int>(c.Random(0, 9.99f));
        switch (c.spec.theme) {
            case Theme::Western:
                if (pick < 5) Cactus(plants.At(p), t, p, s);
                else Rock(rocks.At(p), t, p, s * 1.4f, pick % 2 == 0);
                break;
            case Theme::City:
                if (pick < 7) Tree(plants.At(p), t, p, s, 1);
                else {
                    Detail d = plants.At(p);
                    d.near.Cylinder(p, 0.15f, 5, 4, t.rockDark);  // street lamp
                    d.far.Cylinder(p, 0.15f, 5, 3, t.rockDark, false);
                    // The lamp head is centred at 5.1 and 0.35 high, so it starts at 4.925 and
                    // overlaps the top of the 5 high post. Near and far get the same head.
                    for (MeshBuilder* b : {&d.near, &d.far}) b->Box(p + Vec3{0, 5.1f, 0}, {0.7f, 0.35f, 0.7f}, t.accentC);
                }
                break;
            case Theme::Farm:
                if (pick < 6) Tree(plants.At(p), t, p, s, pick % 2);
                else if (pick < 8) {
                    Detail d = plants.At(p);
                    d.near.Cylinder(p, 1.0f * s, 1.4f * s, 8, t.groundAlt);  // round bale
                    d.far.Cylinder(p, 1.0f * s, 1.4f * s, 5, t.groundAlt);
                } else Rock(rocks.At(p), t, p, s * 0.8f, false);
                break;
            case Theme::Jurassic:
                if (pick < 5) Palm(plants.At(p), t, p, s * 1.3f, c.Random(0, 6.28f));
                else if (pick < 7) {
                    Detail d = plants.At(p);
                    d.near.Cone(p, 1.4f * s, 2.2f * s, 5, t.plantDark);  // fern
                    d.far.Cone(p, 1.4f * s, 2.2f * s, 3, t.plantDark, false);
                } else Rock(rocks.At(p), t, p, s * 2.0f, pick % 2 == 0);
                break;
        }
        ++k;
    }
    // Western mesas and Jurassic crags stand close enough to be seen from the road.
    if (c.spec.theme == Theme::Western || c.spec.theme == Theme::Jurassic) {
        // The clearance of 30 is measured from the centre, so it has to cover the width too. The
        // widest mesa has radius 16, and a crag's side cone reaches 0.5 r + 0.6 r, or 17.6 at
        // most, which leaves over 12 units to the zone.
        for (int k = 0, tries = 0; k < 12 && tries < 300; ++tries) {
            Vec3 p{c.Random(lo.x, hi.x), 0, c.Random(lo.z, hi.z)};
            if (c.ClearanceFromZone(p) < 30) continue;
            p.y = c.LandHeight(p.x, p.z) - 1;
            float r = c.Random(8, 16), h = c.Random(14, 30);
            Detail d = rocks.At(p);  // big enough to keep their shape far away
            for (MeshBuilder* b : {&d.near, &d.far}) {
                if (c.spec.theme == Theme::Western) {
                    // Three tiers that narrow upwards, taking 0.5, 0.35 and 0.15 of the height.
                    // For h = 20 they are 10, 7 and 3 tall, each starting where the last one ends.
                    b->Cylinder(p, r, h * 0.5f, 7, t.rock);
                    b->Cylinder(p + Vec3{0, h * 0.5f, 0}, r * 0.85f, h * 0.35f, 7, t.hill);
                    b->Cylinder(p + Vec3{0, h * 0.85f, 0}, r * 0.75f, h * 0.15f, 7, t.rockDark);
                } else {
                    b->Cone(p, r, h * 1.4f, 6, t.rockDark);
                    b->Cone(p + Vec3{r * 0.5f, 0, 0}, r * 0.6f, h, 5, t.rock);
                }
            }
            ++k;
        }
    }
    const std::string theme = ThemeName(c.spec.theme);
    // Building comes last because it turns the collected shapes into meshes and empties the
    // builders.
    plants.Build(c, "Plants", LitMaterial(theme + "Plants"), 90);
    rocks.Build(c, "Rocks", LitMaterial(theme + "Rocks"), 90);
    houses.Build(c, "Buildings", LitMaterial(theme + "Buildings"), 250);  // windows read from afar
}

void BuildFeatures(TrackContext& c) {
    const TrackTheme& t = c.look;
    const auto& samples = c.layout.Samples();
    const size_t n = samples.size();
    const std::string theme = ThemeName(c.spec.theme);

    // Start gantry over the line.
    {
        MeshBuilder g;
        const PathSample& s = samples[0];
        float half = s.HalfZone() + 1.2f;
        // The posts are added before the transform is set, so they are in world coordinates and
        // stay aligned to the world axes. The beam below turns with the road.
        for (float side : {-1.0f, 1.0f}) g.Box(s.Side(side * half) + Vec3{0, 4.5f, 0}, {1.2f, 9, 1.2f}, t.rockDark);
        Mat4 m = Mat4::TRS(s.position + Vec3{0, 9.6f, 0}, Quat::LookRotation(s.forward, Vec3::Up()), Vec3::One());
        g.SetTransform(m);
        g.Box({0, 0, 0}, {2 * half + 1.2f, 2.2f, 0.8f}, t.accentA);
        // Twelve columns in two rows with swapped colours make the chequered pattern. With half =
        // 12 each column is 2 wide and the centres run from -11 to 11. Local -z faces against the
        // driving direction, so karts coming up to the line see it.
        for (int k = 0; k < 12; ++k) {
            float w = (2 * half) / 12;
            float x = -half + w * (static_cast<float>(k) + 0.5f);
            g.Box({x, 0.5f, -0.45f}, {w, 0.9f, 0.1f}, k % 2 ? Color::White() : Color::Black());
            g.Box({x, -0.45f, -0.45f}, {w, 0.9f, 0.1f}, k % 2 ? Color::Black() : Color::White());
        }
        MeshObject(c.engine, "StartGantry", c.scenery, g, {LitMaterial(theme + "Gantry")});
    }

    // Bridges: a deck under the road, piers down to the water, railings.
    MeshBuilder bridge;
    // Each flagged sample spans the gap to the next one, and the index wraps so that the last
    // sample joins the first. Only `a` is tested, so the deck runs on to the first sample after
    // the bridge.
    for (size_t i = 0; i < n; ++i) {
        const PathSample& a = samples[i];
        const PathSample& b = samples[(i + 1) % n];
        if (!a.bridge) continue;
        float ha = a.HalfZone() + 0.6f, hb = b.HalfZone() + 0.6f;
        Vec3 d{0, -1.4f, 0};
        bridge.Quad(a.Side(ha) + d, b.Side(hb) + d, b.Side(-hb) + d, a.Side(-ha) + d, t.rockDark);  // underside
        for (float side : {-1.0f, 1.0f}) {
            Vec3 p0 = a.Side(side * ha), p1 = b.Side(side * hb);
            // The corner order is swapped between the sides so that both edges of the deck face
            // outwards.
            if (side < 0) bridge.Quad(p1 + d, p1, p0, p0 + d, t.rock);
            else bridge.Quad(p0 + d, p0, p1, p1 + d, t.rock);
            if (i % 8 == 0) {
                float groundY = c.LandHeight(p0.x, p0.z);
                // The pier fills the space from the land to the deck's underside, 1.4 below the
                // road. With the road at 10 and land at 2 it is 6.6 tall and centred at 5.3. Where
                // half a unit or less is left, the pier is skipped.
                float hgt = p0.y - 1.4f - groundY;
                if (hgt > 0.5f) bridge.Box({p0.x, groundY + hgt / 2, p0.z}, {1.6f, hgt, 1.6f}, t.rock);
                bridge.Box(p0 + Vec3{0, 1.6f, 0}, {0.4f, 1.6f, 0.4f}, t.accentA);
            }
        }
    }
    MeshObject(c.engine, "Bridges", c.scenery, bridge, {LitMaterial(theme + "Bridge")});

    // Tunnels: walls and a roof over the road, with lamps and a rocky hill on top.
    MeshBuilder tunnel;
    for (size_t i = 0; i < n; ++i) {
        const PathSample& a = samples[i];
        const PathSample& b = samples[(i + 1) % n];
        if (!a.tunnel) continue;
        float ha = a.HalfZone() + 0.7f, hb = b.HalfZone() + 0.7f;
        Vec3 top{0, 8, 0}, lo{0, -1, 0};
        Color wall = (i / 4) % 2 ? t.rock : t.rockDark;
        // The walls start 1 below the road, so no slit shows at their foot, and end at the
        // ceiling, 8 above it. Left and right list their corners in opposite orders so that both
        // face the road.
        tunnel.Quad(a.Side(-ha) + lo, a.Side(-ha) + top, b.Side(-hb) + top, b.Side(-hb) + lo, wall);
        tunnel.Quad(b.Side(hb) + lo, b.Side(hb) + top, a.Side(ha) + top, a.Side(ha) + lo, wall);
        tunnel.Quad(a.Side(ha) + top, b.Side(hb) + top, b.Side(-hb) + top, a.Side(-ha) + top, t.rockDark);  // ceiling
        Vec3 roof{0, 9.5f, 0};
        tunnel.Quad(a.Side(-ha - 1) + roof, b.Side(-hb - 1) + roof, b.Side(hb + 1) + roof, a.Side(ha + 1) + roof, t.hill);
        if (i % 6 == 0) {
            tunnel.Box(a.Side(-ha + 0.3f) + Vec3{0, 5, 0}, {0.4f, 0.6f, 1.2f}, t.accentB);
            tunnel.Box(a.Side(ha - 0.3f) + Vec3{0, 5, 0}, {0.4f, 0.6f, 1.2f}, t.accentB);
        }
        if (i % 5 == 0) {
            // Centring the sphere at 9.5 + r puts its lowest point at 9.5, level with the roof and
            // above the ceiling at 8. With ha = 10, r is 8 and the centre is 17.5 above the road.
            float r = ha * 0.8f;  // a hill of rocks that stays above the ceiling
            tunnel.Sphere(a.position + Vec3{0, 9.5f + r, 0}, r, 0, t.rock, 0.15f);
        }
    }
    MeshObject(c.engine, "Tunnels", c.scenery, tunnel, {LitMaterial(theme + "Tunnel")});

    // Grandstands with a crowd, outside the wall.
    int stand = 0;
    for (const TrackFeature* f : c.spec.Features(TrackFeature::Kind::Stand)) {
        MeshBuilder m, people;
        PathSample s = c.layout.At(f->at);
        float side = f->side < 0 ? -1.0f : 1.0f;
        Vec3 base = s.Side(side * (s.HalfZone() + 3));
        // Local +z points at the road and the rows step back along -z. Stand and spectators share
        // this pose, so both can be built from the same row numbers.
        Mat4 pose = Mat4::TRS(base, Quat::LookRotation(s.right * -side, Vec3::Up()), Vec3::One());
        m.SetTransform(pose);
        people.SetTransform(pose);
        const float length = 36;
        for (int row = 0; row < 5; ++row) {
            float z = -1.6f * static_cast<float>(row), y = 1.0f * static_cast<float>(row);
            // The box grows from a fixed foot at -0.5, so there is no hole under the higher steps.
            // Row 2 has y = 2 and height 5, so it spans -0.5 to 4.5, and its spectators start at
            // 0.5 + 2 * 2 = 4.5.
            m.Box({0, y, z - 0.8f}, {length, 1.0f + 2 * y, 1.6f}, row % 2 ? t.rock : t.rockDark);
            // One flip-book strip of spectators per step, facing the road.
            float y0 = 0.5f + 2 * y, y1 = y0 + 1.8f, zq = z - 0.6f, h = length / 2;
            // The picture repeats six times along the stand, 24 spectators in a row. v covers one
            // frame, with v0 at the heads because row 0 of the picture is the top.
            float u = length / 6, v0 = 0, v1 = 0.25f;
            people.Triangle({h, y0, zq}, {h, y1, zq}, {-h, y1, zq}, Color::White(), {u, v1}, {u, v0}, {0, v0});
            people.Triangle({h, y0, zq}, {-h, y1, zq}, {-h, y0, zq}, Color::White(), {u, v1}, {0, v0}, {0, v1});
        }
        m.Box({0, 7.5f, -4.5f}, {length + 1, 0.4f, 9}, t.accentA);  // roof
        for (float x : {-length / 2, length / 2}) m.Box({x, 3.7f, -7.8f}, {0.5f, 7.5f, 0.5f}, t.rockDark);
        Object* standObject =
            MeshObject(c.engine, Numbered("Crowd_Stand", ++stand), c.scenery, m, {LitMaterial(theme + "Stand")});
        auto crowdMaterial = LitMaterial(theme + "Crowd");
        crowdMaterial->SetMainTexture(CrowdTexture(t));
        Object* crowd = MeshObject(c.engine, "CrowdPeople", standObject, people, {crowdMaterial});
        // `stand` is already counted up, so the first crowd gets 0.25 and the second 0.3;
        // different speeds keep the stands from moving in step.
        crowd->AddComponent<game::CrowdScrollScript>()->scrollSpeed = 0.2f + 0.05f * static_cast<float>(stand);
    }

    // Loose scenery on the verges: unit-sized pieces so that a box collider of
    // the default size fits them.
    int loose = 0;
    for (const TrackFeature* f : c.spec.Features(TrackFeature::Kind::Dynamic)) {
        PathSample s = c.layout.At(f->at);
        float side = f->side < 0 ? -1.0f : 1.0f;
        for (int k = 0; k < 3; ++k) {
            // Pieces are 1.3 wide after scaling and at most about 1.84 across the diagonal, so at
            // 2.2 apart on a straight they don't touch, however they are turned.
            PathSample here = c.layout.AtDistance(s.distance + static_cast<float>(k) * 2.2f);
            MeshBuilder m;
            const char* kind = "Crate";
            switch (c.spec.theme) {
                case Theme::Western: kind = "Barrel"; m.Cylinder({0, -0.5f, 0}, 0.5f, 1, 8, t.wood); break;
                case Theme::City: kind = "Cone"; m.Cone({0, -0.5f, 0}, 0.5f, 1, 6, t.accentA); break;
                case Theme::Farm: kind = "HayBale"; m.Box({}, {1, 1, 1}, t.groundAlt); break;
                case Theme::Jurassic: kind = "Egg"; m.Sphere({}, 0.5f, 1, t.accentC, 0.05f); break;
            }
            // `loose` runs on through all the features, so names such as "DynamicBarrel04" don't
            // repeat within a track.
            Object* o = MeshObject(c.engine, Numbered(std::string("Dynamic") + kind, ++loose), c.scenery, m,
                                   {LitMaterial(theme + "Loose")});
            float scale = 1.3f;
            o->transform().localScale = Vec3::One() * scale;
            Vec3 p = here.Side(side * (here.HalfRoad() + here.verge * 0.5f));
            // The shape is centred on its origin, so it is raised by half its scaled height, 0.65,
            // plus 0.02 to start just clear of the ground.
            o->transform().SetPosition(p + Vec3{0, scale * 0.5f + 0.02f, 0});
            o->transform().SetRotation(Quat::Euler(0, c.Random(0, 360), 0));
        }
    }
}

}  // namespace wk::content
