// Named objects the race looks for: start positions, crate and star
// markers, turbo pads, puddles, hazards and vents, the sun, and the camera
// dummies of the intro fly-by and the TV views.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/tracks/TrackParts.h"
#include "content/tracks/TrackSight.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Texture.h"

namespace wk::content {

namespace {

std::string Numbered(const char* aFormat, int aNumber) {
    char buf[64];
    std::snprintf(buf, sizeof buf, aFormat, aNumber);
    return buf;
}

// Yellow chevrons on orange, pointing along +v; the pad scrolls it.
std::shared_ptr<Texture> ChevronTexture() {
    static std::shared_ptr<Texture> texture = [] {
        auto t = std::make_shared<Texture>(32, 32, Color::Bytes(250, 120, 30));
        t->name = "TurboChevrons";
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int d = std::abs(x - 16);
                int band = (y + d) % 16;
                if (band < 7) t->SetPixel(x, y, Color::Bytes(255, 230, 60));
            }
        t->Apply();
        return t;
    }();
    return texture;
}

Object* Marker(TrackContext& c, const std::string& aName, const PathSample& s, float aSide, float aLift) {
    Object* o = c.engine.CreateObject(aName, c.misc);
    o->transform().SetPosition(s.Side(aSide) + Vec3{0, aLift, 0});
    o->transform().SetRotation(Quat::LookRotation(s.forward, Vec3::Up()));
    return o;
}

void LookFrom(Object* anObject, const Vec3& aFrom, const Vec3& aTarget) {
    anObject->transform().SetPosition(aFrom);
    anObject->transform().LookAt(aTarget);
}

// One intro dummy's move: from one position to another while the view
// turns from one look-at point to another.
struct IntroShot {
    Vec3 from, to;
    Vec3 lookFrom, lookTo;
};

// The intro camera rides dummy k (0-based) during second k of the intro and
// looks along the dummy's backward direction. The dummies object's clip,
// named after the track + "Dummies", moves each dummy through its shot over
// its own second (a little longer on both sides, for a frame or two of delay
// before the intro starts) and then holds the last pose.
void IntroFlyBy(TrackContext& c, const std::vector<Object*>& aDummies, const IntroShot* aShots) {
    const float kLead = 0.15f;
    const std::string name = c.spec.name + "Dummies";
    const float length = static_cast<float>(aDummies.size()) + kLead;
    ClipBuilder clip(name, length);
    clip.Wrap(WrapMode::ClampForever);
    const Transform& root = c.dummies->transform();
    auto facing = [](const Vec3& anEye, const Vec3& aTarget) { return Quat::LookRotation(anEye - aTarget, Vec3::Up()); };
    for (size_t k = 0; k < aDummies.size(); ++k) {
        const IntroShot& s = aShots[k];
        const float start = std::max(0.0f, static_cast<float>(k) - kLead);
        const float end = static_cast<float>(k) + 1 + kLead;
        aDummies[k]->transform().SetPosition(s.from);
        aDummies[k]->transform().SetRotation(facing(s.from, s.lookFrom));
        const Quat parent = root.Rotation().Inverse();
        clip.Position(aDummies[k]->name, Interpolation::Smooth)
            .Key(start, root.InverseTransformPoint(s.from))
            .Key(end, root.InverseTransformPoint(s.to));
        clip.Rotation(aDummies[k]->name)
            .Key(start, parent * facing(s.from, s.lookFrom))
            .Key(end, parent * facing(s.to, s.lookTo));
    }
    auto* animation = c.dummies->AddComponent<Animation>();
    animation->AddClip(clip.Build(), name);
    animation->defaultClip = name;
}

}  // namespace

void BuildMarkers(TrackContext& c) {
    const TrackTheme& t = c.look;
    const std::string theme = ThemeName(c.spec.theme);

    const auto& grid = c.layout.StartPositions();
    for (size_t g = 0; g < grid.size(); ++g) {
        Object* o = c.engine.CreateObject(Numbered("StartPos%03d", static_cast<int>(g + 1)), c.misc);
        o->transform().SetPosition(grid[g].position);
        o->transform().SetRotation(grid[g].rotation);
    }

    int crate = 0, star = 0, turbo = 0, puddle = 0, hazard = 0, vent = 0;
    for (const TrackFeature& f : c.spec.features) {
        PathSample s = c.layout.At(f.at);
        float side = f.side * s.HalfRoad();
        switch (f.kind) {
            case TrackFeature::Kind::Items:
                for (float k : {-0.55f, -0.18f, 0.18f, 0.55f})
                    Marker(c, Numbered("PickupItem%02d", ++crate), s, k * s.HalfRoad(), 1.0f);
                break;
            case TrackFeature::Kind::Star:
                Marker(c, Numbered("PickupStar%02d", ++star), s, side, 1.0f);
                break;
            case TrackFeature::Kind::Turbo: {
                MeshBuilder m;
                m.Box({0, 0.05f, 0}, {4, 0.1f, 6}, Color::White());
                auto mat = LitMaterial(theme + "TurboPad");
                mat->SetMainTexture(ChevronTexture());
                GroundPiece(c, Numbered("Turbo%02d", ++turbo), s, side, {4, 0.1f, 6}, m, mat);
                break;
            }
            case TrackFeature::Kind::Puddle: {
                MeshBuilder m;
                m.Cylinder({0, 0, 0}, 2.6f, 0.08f, 10, t.water);
                // The name minus its three-digit number keys the Shared "PuddleData".
                const char* kind = c.spec.theme == Theme::Farm ? "PuddleMud%03d" : "PuddleWater%03d";
                GroundPiece(c, Numbered(kind, ++puddle), s, side, {5, 0.08f, 5}, m, LitMaterial(theme + "Puddle"));
                break;
            }
            case TrackFeature::Kind::Hazard: {
                MeshBuilder m;
                Color tar = c.spec.theme == Theme::Farm ? Color::Bytes(96, 66, 40) : Color::Bytes(36, 30, 40);
                m.Cylinder({0, 0, 0}, 2.4f, 0.08f, 9, tar);
                m.Cylinder({0.8f, 0, 0.6f}, 1.4f, 0.1f, 7, Shade(tar, 1.3f));
                const char* kind = c.spec.theme == Theme::Jurassic ? "HazardSlime%03d" : "HazardOil%03d";
                GroundPiece(c, Numbered(kind, ++hazard), s, side, {4.6f, 0.1f, 4.6f}, m, LitMaterial(theme + "Hazard"));
                break;
            }
            case TrackFeature::Kind::Vent: {
                Object* o = Marker(c, Numbered("Vent_%02d", ++vent), s, side, 0.0f);
                MeshBuilder m;
                m.Cylinder({0, 0.0f, 0}, 1.6f, 0.1f, 8, Color::Bytes(60, 56, 56));
                m.Cylinder({0, 0.05f, 0}, 1.0f, 0.1f, 8, Color::Bytes(255, 140, 40));
                MeshObject(c.engine, "Grate", o, m, {LitMaterial(theme + "Grate")});
                break;
            }
            default:
                break;
        }
    }

    Object* sun = c.engine.CreateObject("SunLight", c.misc);
    sun->transform().SetRotation(Quat::Euler(34, 60, 0));
    sun->AddComponent<Light>();
}

namespace {

// The road a TV camera watches, at the height of a kart: where a kart
// comes into its trigger range, its trigger point and a little after (for
// the first camera, the start grid and the finish line).
std::vector<Vec3> WatchedRoad(const TrackLayout& aLayout, float aDistance) {
    std::vector<Vec3> points;
    for (float d : {-30.0f, -15.0f, 0.0f, 15.0f}) points.push_back(aLayout.AtDistance(aDistance + d).position + Vec3{0, 1, 0});
    return points;
}

// TV cameras beside the track, each with its trigger point on the road a
// little before it; the first watches the finish line. Each takes the first
// place, beside the road on either side, low or high, near or farther, from
// which nothing drawn stands between it and the road it watches (else the
// place that sees most of it).
void BuildTvCameras(TrackContext& c) {
    const int tv = 6;
    const float length = c.layout.Length();
    const TrackSight sight(*c.scenery);
    const Vec3 up{0, 1, 0};
    for (int i = 0; i < tv; ++i) {
        const float at = length * static_cast<float>(i) / tv;
        const PathSample s = c.layout.AtDistance(at + 12);
        std::vector<Vec3> road = WatchedRoad(c.layout, at);
        if (i == 0)
            for (const auto& slot : c.layout.StartPositions()) road.push_back(slot.position + up);
        const float first = i % 2 ? 1.0f : -1.0f;
        auto place = [&] {
            Vec3 best = s.Side(first * (s.HalfZone() + 7)) + up * 6;
            size_t bestClear = 0;
            for (float side : {first, -first})
                for (float out : {7.0f, 3.0f, 12.0f})
                    for (float high : {6.0f, 9.0f, 3.5f}) {
                        const Vec3 pos = s.Side(side * (s.HalfZone() + out)) + up * high;
                        size_t clear = 0;
                        for (const Vec3& p : road) clear += sight.Clear(pos, p) ? 1 : 0;
                        if (clear == road.size()) return pos;
                        if (clear > bestClear) {
                            bestClear = clear;
                            best = pos;
                        }
                    }
            return best;
        };
        LookFrom(c.engine.CreateObject(Numbered("CameraTV%02d", i + 1), c.dummies), place(), road[2]);
    }
    for (int i = 0; i < tv; ++i) {
        Object* d = c.engine.CreateObject(Numbered("CameraTVDummy%02d", i + 1), c.dummies);
        d->transform().SetPosition(c.layout.AtDistance(length * static_cast<float>(i) / tv).position + up);
    }
}

}  // namespace

void BuildCameraDummies(TrackContext& c) {
    const auto& grid = c.layout.StartPositions();
    PathSample line = c.layout.At(0);
    Vec3 gridMid = (grid.front().position + grid.back().position) * 0.5f;
    Vec3 back = grid.back().position;
    Vec3 f = line.forward, r = line.right, up{0, 1, 0};

    // The intro flies from a high view of the circuit down onto the grid,
    // one moving shot per dummy (see IntroFlyBy).
    const float side = line.HalfZone() + 4;
    const IntroShot intro[] = {
        {gridMid + f * 75 + r * 55 + up * 44, gridMid + f * 45 + r * 25 + up * 28, gridMid, gridMid},
        {gridMid + r * side + up * 4.5f - f * 8, gridMid + r * side + up * 3 + f * 6, gridMid - f * 6, gridMid - f * 6},
        {grid.front().position + f * 24 + r * 5 + up * 4, grid.front().position + f * 13 - r * 3 + up * 2.5f, gridMid,
         gridMid},
        {back - f * 18 + up * 7, back - f * 8 + up * 3, back + f * 12, back + f * 20},
    };
    std::vector<Object*> shots;
    for (int k = 1; k <= static_cast<int>(std::size(intro)); ++k)
        shots.push_back(c.engine.CreateObject(Numbered("CameraAnimation%02d", k), c.dummies));
    IntroFlyBy(c, shots, intro);

    BuildTvCameras(c);
}

}  // namespace wk::content
