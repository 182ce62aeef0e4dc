// Every shipped track builds headless into a drivable circuit, and bad track
// data is reported with the file and the fault.
#include <gtest/gtest.h>

#include <regex>

#include <cmath>
#include <set>
#include <tuple>

#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackSight.h"
#include "content/tracks/TrackSpec.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/spline/SplineShape.h"
#include "game/data/Loader.h"
#include "game/data/TextLoader.h"
#include "game/race/TrackData.h"
#include "game/race/TrackRoots.h"
#include "support/GameFixture.h"

namespace wk::test {
namespace {

using content::TrackError;

class TrackScenes : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // TrackData's members are static and outlive the fixture, so what one test put there would
        // otherwise reach the next.
        game::TrackData::ResetForTests();
    }
};

// Counts active objects with the fragment anywhere in their name, not just at its start.
int CountNamed(Engine& e, const std::string& fragment) {
    int n = 0;
    for (Object* o : e.AllActiveObjects())
        if (o->name.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST_F(TrackScenes, EveryTrackIsADrivableClosedCircuit) {
    // An empty list of tracks would let the loop below pass without checking anything.
    ASSERT_EQ(content::TrackNames().size(), 9u);
    for (const std::string& track : content::TrackNames()) {
        SCOPED_TRACE(track);
        LogCapture log;
        engine->scenes().LoadImmediately(track, false);
        // A track that fails to build is recognised by its log line, so the capture has to exist
        // before the load.
        ASSERT_FALSE(log.Contains("not built")) << log.Text();
        for (const std::string& root : game::TrackRootNames(track)) ASSERT_NE(engine->Find(root), nullptr) << root;

        for (int g = 1; g <= 8; ++g) {
            Object* start = engine->Find("StartPos00" + std::to_string(g));
            ASSERT_NE(start, nullptr) << g;
            // The ray sees the ground layer alone, so a prop under the slot cannot pass for road.
            auto hit = Physics::Raycast(start->transform().Position(), Vec3::Down(), 50, Layers::Mask(Layers::Ground));
            EXPECT_TRUE(hit.has_value()) << "StartPos00" << g << " over no ground";
        }

        auto* shape = engine->Find(track + "Path_Prefab")->GetComponent<SplineShape>();
        ASSERT_NE(shape, nullptr);
        float length = shape->CurveLength();
        // At 40 units a second, 25 to 45 seconds mean a path of 1000 to 1800 units.
        EXPECT_GE(length / 40.0f, 25.0f);  // a lap at top speed
        EXPECT_LE(length / 40.0f, 45.0f);
        // The side rays that measure the road's width need these walls, so they must still stand
        // before Initialize. After the frame run further down they must be gone.
        EXPECT_NE(engine->Find("InvisibleWallAI"), nullptr);

        // Initialize takes no arguments: the track's name and path reach it through these statics
        // and must be set first.
        game::Data::track = track;
        game::TrackData::trackPath = shape;
        game::TrackData::Initialize();
        const auto& waypoints = game::TrackData::trackWaypoints;
        // One waypoint for each full 10 units, the rest cut off: a path of 1234 units has 123.
        EXPECT_EQ(waypoints.size(), static_cast<size_t>(length / 10));
        for (size_t i = 0; i < waypoints.size(); ++i) {
            EXPECT_GE(waypoints[i].leftWidth, 3.0f) << "waypoint " << i + 1;
            EXPECT_LE(waypoints[i].leftWidth, 60.0f) << "waypoint " << i + 1;
            EXPECT_GE(waypoints[i].rightWidth, 3.0f) << "waypoint " << i + 1;
            EXPECT_LE(waypoints[i].rightWidth, 60.0f) << "waypoint " << i + 1;
        }
        EXPECT_GE(game::TrackData::introCameraList.size(), 2u);
        EXPECT_GT(game::TrackData::tvCameraList.size(), 0u);
        EXPECT_EQ(game::TrackData::tvCameraList.size(), game::TrackData::tvCameraDummyList.size());

        // With the side-ray walls gone, the walls that hold the karts stand on both sides.
        RunFrames(1);
        EXPECT_EQ(engine->Find("InvisibleWallAI"), nullptr);
        for (size_t i = 0; i < waypoints.size(); ++i) {
            Vec3 p = game::TrackData::PathPoint(waypoints[i].alpha);
            // A point slightly further along the path; the difference of the two gives the
            // direction of travel.
            Vec3 q = game::TrackData::PathPoint(waypoints[i].alpha + 0.001f);
            ASSERT_TRUE(Physics::Raycast(p + Vec3{0, 1, 0}, Vec3::Down(), 10, Layers::Mask(Layers::Ground)))
                << "no ground under waypoint " << i + 1;
            // Up crossed with forward points to the right here: (0, 1, 0) with (0, 0, 1) gives (1,
            // 0, 0). Normalizing again makes up for a sloping path, where the two are not at right
            // angles.
            Vec3 right = Cross(Vec3::Up(), (q - p).Normalized()).Normalized();
            for (Vec3 dir : {right, -right}) {
                // The ray sees all layers, so anything solid standing between the road and the
                // wall is hit first and fails the name check.
                auto wall = Physics::Raycast(p + Vec3{0, 2, 0}, dir, 60, Layers::kAllLayers);
                ASSERT_TRUE(wall.has_value()) << "no wall beside waypoint " << i + 1;
                EXPECT_EQ(wall->object->name.rfind("InvisibleWall", 0), 0u) << wall->object->name;
            }
        }

        // The fragment would also match InvisibleWallAI, but that is gone by now, so this counts
        // the walls that stay.
        EXPECT_GE(CountNamed(*engine, "InvisibleWall"), 2);
        EXPECT_NE(engine->Find("SunLight"), nullptr);
        EXPECT_GE(CountNamed(*engine, "PickupItem"), 8);
        EXPECT_GE(CountNamed(*engine, "PickupStar"), 3);
        EXPECT_GE(CountNamed(*engine, "Turbo"), 2);
        int loose = 0;
        for (Transform* c : engine->Find(track + "_Prefab")->transform().Children())
            if (c->object().name.find("Dynamic") != std::string::npos) ++loose;
        EXPECT_GT(loose, 0);
        for (Transform* c : engine->Find(track + "Skybox_Prefab")->transform().Children())
            EXPECT_EQ(c->object().layer, Layers::Skybox) << c->object().name;

        // Turbo pads, puddles and hazards are what the kart's ground ray finds,
        // and a puddle's or hazard's name less its number keys its splash data.
        game::Dict shared;
        game::TextLoader::LoadText(content::ReadAsset("SharedData.txt"), shared);
        auto firstNamed = [&](const std::string& aPrefix) -> Object* {
            for (Object* o : engine->AllActiveObjects())
                if (o->name.rfind(aPrefix, 0) == 0) return o;
            return nullptr;
        };
        for (const char* table : {"PuddleData", "HazardData"})
            for (Object* o : engine->AllActiveObjects()) {
                const std::string kind = table == std::string("PuddleData") ? "Puddle" : "Hazard";
                if (o->name.rfind(kind, 0) != 0) continue;
                // Cuts the last three characters, the object's number, so a name ending in 001 is
                // looked up without those digits. Objects of these kinds must therefore be
                // numbered with three digits.
                const std::string key = o->name.substr(0, o->name.size() - 3);
                const bool listed = shared[table]->d()->Contains(key);
                EXPECT_TRUE(listed) << o->name << " in " << track;
                // The entry is read next, so an unlisted object is reported and skipped, and the
                // remaining ones are still checked.
                if (!listed) continue;
                const std::string material = (*(*shared[table]->d())[key]->d())["Material"]->s();
                const std::string folder = kind == "Puddle" ? "Puddles/" : "Hazards/";
                EXPECT_NE(game::Loader::Load<Material>(game::Loader::LoadMaterial("Shared", folder + material)), nullptr)
                    << "the splash of " << o->name << " in " << track;
            }
        for (const char* prefix : {"Turbo", "Hazard"}) {
            Object* o = firstNamed(prefix);
            const char* piece = prefix;
            ASSERT_NE(o, nullptr) << piece;
            // The ray starts 1 above the object and the first thing it meets must be the object
            // itself, so a piece sunk under the road surface fails.
            auto hit = Physics::Raycast(o->transform().Position() + Vec3{0, 1, 0}, Vec3::Down(), 20, 20480);
            ASSERT_TRUE(hit.has_value()) << piece;
            EXPECT_EQ(hit->object, o) << piece;
        }

        auto image = game::Loader::Load<Texture>(game::Loader::LoadTexture("Shared", "TrackImages/" + track + "_Texture"));
        ASSERT_NE(image, nullptr);
        // A texture pointer alone is not enough, since a texture can exist and still be marked as
        // missing.
        EXPECT_FALSE(image->Missing());
        std::set<uint32_t> colours;
        for (int y = 0; y < image->height(); y += 7)
            for (int x = 0; x < image->width(); x += 7) {
                Color c = image->GetPixel(x, y);
                // Packs the three channels into one number so that the set can count distinct
                // colours: (1, 0.5, 0) becomes 255, 127 and 0. Taking every seventh pixel in both
                // directions keeps this quick, and more than six colours must turn up.
                colours.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
                               static_cast<uint32_t>(c.b * 255));
            }
        EXPECT_GT(colours.size(), 6u) << "the track image is nearly blank";
    }
}

TEST_F(TrackScenes, SightLinesStopAtAnythingDrawnInTheirWay) {
    Object* root = engine->CreateObject("Root");
    auto wall = std::make_shared<Mesh>("Wall");
    wall->vertices = {{-1, 0, 5}, {1, 0, 5}, {1, 3, 5}, {-1, 3, 5}};
    wall->SetTriangles({0, 1, 2, 0, 2, 3});
    Object* o = engine->CreateObject("WallPiece", root);
    o->AddComponent<MeshRenderer>(wall, nullptr);
    // The mesh spans x -1 to 1 in its own space, so the move puts the wall at x 9 to 11. The check
    // at x 0 passes only if the sight takes the object's position into account.
    o->transform().SetPosition({10, 0, 0});
    const content::TrackSight sight(*root);
    EXPECT_FALSE(sight.Clear({10, 1, 0}, {10, 1, 10})) << "through the wall";
    EXPECT_TRUE(sight.Clear({10, 4, 0}, {10, 4, 10})) << "over it";
    EXPECT_TRUE(sight.Clear({0, 1, 0}, {0, 1, 10})) << "where it is not (it stands at x 10)";
    // The wall stands at z 5 and the line ends at 4.9, so a sight line must stop at its target and
    // not run on like an endless ray.
    EXPECT_TRUE(sight.Clear({10, 1, 0}, {10, 1, 4.9f})) << "short of it";
}

TEST_F(TrackScenes, EveryTvCameraSeesTheRoadAtItsTriggerPointAndTheFirstTheGrid) {
    for (const std::string& track : content::TrackNames()) {
        SCOPED_TRACE(track);
        engine->scenes().LoadImmediately(track, false);
        Object* scenery = engine->Find(game::TrackRootNames(track)[0]);
        ASSERT_NE(scenery, nullptr);
        // Sight is tested against what hangs below the first of the track's root objects.
        const content::TrackSight sight(*scenery);
        for (int i = 1; i <= 6; ++i) {
            // Pads to two digits, so camera 1 is CameraTV01 and its partner CameraTVDummy01.
            const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            Object* camera = engine->Find("CameraTV" + n);
            Object* dummy = engine->Find("CameraTVDummy" + n);
            ASSERT_TRUE(camera && dummy) << i;
            EXPECT_TRUE(sight.Clear(camera->transform().Position(), dummy->transform().Position())) << "TV camera " << i;
        }
        Object* last = engine->Find("StartPos008");
        ASSERT_NE(last, nullptr);
        // Aims 1 above the slot, so that the line does not end in the road surface itself.
        EXPECT_TRUE(sight.Clear(engine->Find("CameraTV01")->transform().Position(),
                                last->transform().Position() + Vec3{0, 1, 0}))
            << "the grid's last slot, where the player starts";
        engine->scenes().LoadImmediately("Boot", false);
    }
}

TEST_F(TrackScenes, RoadAndVergesNameTheirMaterials) {
    engine->scenes().LoadImmediately("FarmTrack3", false);
    Object* start = engine->Find("StartPos001");
    ASSERT_NE(start, nullptr);
    Vec3 p = start->transform().Position();
    Vec3 right = start->transform().Right();
    auto road = Physics::Raycast(p + Vec3{0, 1, 0}, Vec3::Down(), 20, Layers::Mask(Layers::Ground));
    ASSERT_TRUE(road.has_value());
    EXPECT_EQ(road->materialName(), "FarmRoad");
    // The verge lies between the road's edge (half of 15 or so) and the wall.
    auto verge = Physics::Raycast(p - right * 6.5f + Vec3{0, 3, 0}, Vec3::Down(), 20, Layers::Mask(Layers::Ground));
    ASSERT_TRUE(verge.has_value());
    EXPECT_NE(verge->materialName().find("Offroad"), std::string::npos) << verge->materialName();
}

// The far version of each land piece is coarser but keeps every grid point
// of the piece's border, so that it meets near and far neighbours alike
// without cracks.
TEST_F(TrackScenes, FarLandIsCoarserAndKeepsItsBorder) {
    engine->scenes().LoadImmediately("WesternTrack2", false);
    Object* land = engine->Find("Land");
    ASSERT_NE(land, nullptr);
    using Key = std::tuple<long, long, long>;
    // Rounds to hundredths, so that points with tiny float differences compare equal and can be
    // kept in a set: 1.004 and 1.0 both become 100.
    auto key = [](const Vec3& v) { return Key{std::lround(v.x * 100), std::lround(v.y * 100), std::lround(v.z * 100)}; };
    // Collects the vertices within 0.01 of one of the four sides in x and z. Height is not tested,
    // because the land rises and falls along its border.
    auto border = [&](const Mesh& m, const Bounds& b) {
        std::set<Key> out;
        for (const Vec3& v : m.vertices)
            if (std::fabs(v.x - b.Min().x) < 0.01f || std::fabs(v.x - b.Max().x) < 0.01f ||
                std::fabs(v.z - b.Min().z) < 0.01f || std::fabs(v.z - b.Max().z) < 0.01f)
                out.insert(key(v));
        return out;
    };
    int pieces = 0, fine = 0, coarse = 0;
    for (Transform* t : land->transform().Children()) {
        auto* r = t->object().GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->lodMesh, nullptr) << t->object().name;
        SCOPED_TRACE(t->object().name);
        // Both meshes are held against the near mesh's bounds. With its own bounds, a far mesh
        // that had shrunk inwards would still seem to have a border.
        const Bounds& b = r->mesh->bounds();
        EXPECT_EQ(border(*r->lodMesh, b), border(*r->mesh, b));
        std::set<Key> grid;
        for (const Vec3& v : r->mesh->vertices) grid.insert(key(v));
        // Each far vertex must also be a near one, so the far mesh may drop points but not move or
        // invent them.
        for (const Vec3& v : r->lodMesh->vertices) ASSERT_TRUE(grid.count(key(v))) << "a far point off the grid";
        ++pieces;
        fine += r->mesh->TriangleCount();
        coarse += r->lodMesh->TriangleCount();
    }
    // Makes sure that the loop had pieces to check, as none at all would pass it.
    EXPECT_GT(pieces, 10);
    // Compares totals over all pieces, so a single piece may save less than half as long as the
    // whole land has under half the triangles.
    EXPECT_LT(coarse * 2, fine);
}

const char* const kGoodTrack = R"(Theme Farm
Sun [255, 250, 240]
Ambient [120, 120, 120]
Fog [200, 210, 220]
FogDensity 0.002
Path_Begin
C01 [0, -150, 0, 14]
C02 [106, -106, 0, 14]
C03 [150, 0, 2, 14]
C04 [106, 106, 0, 14]
C05 [0, 150, 0, 14]
C06 [-106, 106, 0, 14]
C07 [-150, 0, -2, 14]
C08 [-106, -106, 0, 14]
Path_End
Grid [#Count:8, #Behind:7, #Spacing:4.5, #Side:3.5]
)";

// Replaces the first match. If there is none, the text comes back unchanged, and a case built on
// it then fails as "accepted".
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(TrackData, BadFilesAreReportedWithTheFileAndTheFault) {
    // The base text builds.
    content::TrackSpec good = content::ParseTrackSpec("Good", "good.txt", kGoodTrack);
    // The untouched text must build, or the cases below might fail for a reason they all share.
    EXPECT_EQ(content::TrackLayout::Build(good).StartPositions().size(), 8u);

    const std::string base = kGoodTrack;
    // Cuts from C01 up to Path_End, so that removing it leaves the path's two markers with no
    // points between them.
    const std::string points = base.substr(base.find("C01"), base.find("Path_End") - base.find("C01"));
    // Each case spoils one thing. Dropping C06 to C08 leaves the ends C05 and C01 300 apart, while
    // neighbours on the circle are about 115 apart. Mirroring C03 and C07 in x sends the path
    // across itself. 1e30 fits a float and is reported as a number, whereas 1e39 is beyond a
    // float's range and turns into inf.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"no theme", Replace(base, "Theme Farm\n", ""), "missing Theme"},
        {"no path", Replace(base, points, ""), "Path needs at least 4 points"},
        {"no grid", Replace(base, "Grid [", "Grod ["), "missing Grid"},
        {"short grid", Replace(base, "#Count:8", "#Count:6"), "6 start positions; a race needs 8"},
        {"grid off the ground", Replace(base, "#Side:3.5", "#Side:14"), "StartPos001 lies over no ground"},
        {"narrow road", Replace(base, "C03 [150, 0, 2, 14]", "C03 [150, 0, 2, 3]"), "C03: road width"},
        {"open path",
         Replace(Replace(Replace(base, "C06 [-106, 106, 0, 14]\n", ""), "C07 [-150, 0, -2, 14]\n", ""),
                 "C08 [-106, -106, 0, 14]\n", ""),
         "the path is open"},
        {"self-crossing path",
         Replace(Replace(base, "C03 [150, 0, 2, 14]", "C03 [-150, 0, 2, 14]"), "C07 [-150, 0, -2, 14]",
                 "C07 [150, 0, -2, 14]"),
         "crosses itself"},
        {"unreadable line", Replace(base, "FogDensity 0.002", "FogDensity [0.002"), "good.txt: line"},
        {"far point", Replace(base, "C03 [150, 0, 2, 14]", "C03 [1e30, 0, 2, 14]"), "good.txt line 9: key Path/C03: x 1e+30 is outside -4000 to 4000"},
        {"point beyond a float", Replace(base, "C03 [150, 0, 2, 14]", "C03 [150, 1e39, 2, 14]"), "key Path/C03: z inf"},
        {"deep point", Replace(base, "C03 [150, 0, 2, 14]", "C03 [150, 0, -1e9, 14]"), "key Path/C03: height"},
        {"huge seed", Replace(base, "Theme Farm\n", "Theme Farm\nSeed 1e39\n"), "key Seed: seed inf"},
        {"far grid", Replace(base, "#Side:3.5", "#Side:-1e30"), "key Grid: Side -1e+30 is outside -40 to 40"},
        {"high feature", base + "Features_Begin\nStar1 [#At:0.5, #Height:1e20]\nFeatures_End\n",
         "key Features/Star1: Height"},
        {"unknown feature", base + "Features_Begin\nRamp1 [#At:0.5]\nFeatures_End\n", "unknown feature Ramp1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The track is called Bad and the file good.txt, so a message that gave the track's
            // name in place of the file's would fail the pattern below.
            content::TrackSpec spec = content::ParseTrackSpec("Bad", "good.txt", c.text);
            // Reading and building share the try block, because a text may read well and still
            // give a layout that cannot be used.
            content::TrackLayout::Build(spec);
            ADD_FAILURE() << "accepted";
        } catch (const TrackError& e) {
            std::string m = e.what();
            // The message must begin with the file, followed by a line number where there is one,
            // and then a colon.
            EXPECT_TRUE(std::regex_search(m, std::regex("^good.txt( line [0-9]+)?: "))) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}

}  // namespace
}  // namespace wk::test
