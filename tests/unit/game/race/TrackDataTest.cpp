/*
 * Checks how the static track data is built from a scene: waypoints every 10 units along the path,
 * side widths measured with rays, camera dummies sorted by name, and vents and turbo pads set up.
 * A test places objects in an engine, lets Path register the spline as the track path, calls
 * TrackData::Initialize and reads the static lists back. Everything the scene needs must exist
 * before Initialize, as that one call does the whole scan. The results are static and outlive an
 * engine, so they are reset around each test. Warnings are checked through the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/spline/SplineShape.h"
#include "game/data/Data.h"
#include "game/race/TrackData.h"

using namespace wk;
using namespace wk::game;

namespace {

class TrackDataTest : public ::testing::Test {
protected:
    TrackDataTest() {
        // The static state is cleared before anything is set, so a test never sees waypoints,
        // lists or fractions left by an earlier one. Data::track has to be set after its reset.
        Data::ResetForTests();
        TrackData::ResetForTests();
        Data::track = "TestTrack";
        engine.AddService<Physics>(engine);
        // The dummies object is looked up by a name built from the track name: "TestTrack" gives
        // "TestTrackDummies_Prefab". Without it Initialize logs a message, which only one test
        // here wants.
        engine.CreateObject("TestTrackDummies_Prefab");
    }
    ~TrackDataTest() override { TrackData::ResetForTests(); }

    // A rectangular closed path of sides a and b starting at the origin,
    // heading +z first, then +x.
    SplineShape* Path(float a, float b) {
        Object* o = engine.CreateObject("TestTrackPath_Prefab");
        auto* shape = o->AddComponent<SplineShape>();
        // Only the four corners are given, yet the expected lengths include the way back to the
        // first one: sides 250 and 252.5 give 2 * (250 + 252.5) = 1005. The path is set as the
        // track path at once, so the latest call wins.
        shape->curves.emplace_back(std::vector<Vec3>{{0, 0, 0}, {0, 0, a}, {b, 0, a}, {b, 0, 0}}, Spline::Kind::Linear);
        TrackData::trackPath = shape;
        return shape;
    }
    // The position is the middle of the box, so a face lies half the size away from it. The layer
    // matters for ground boxes: the tests put what the karts stand on in Layers::Ground and leave
    // walls in the default layer.
    Object* Box(const std::string& name, const Vec3& center, const Vec3& size, int layer = Layers::Default) {
        Object* o = engine.CreateObject(name);
        o->layer = layer;
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }

    Engine engine;
    LogCapture log;
};

// The number of waypoints is the length divided by 10, rounded down. For 1005 that is 100, and the
// last one lies at 1000 / 1005 of the lap; for 1000 it is also 100, and the last one lies at
// exactly 1.
TEST_F(TrackDataTest, WaypointsLieEveryStepAlongThePath) {
    struct Case {
        float sideA, sideB;
        float length;
        std::string lengthLine;
        float lastAlpha;
    } cases[] = {
        {250, 252.5f, 1005, "Length = 1005", 1000.0f / 1005.0f},  // the last lies 5 before the end
        {250, 250, 1000, "Length = 1000", 1.0f},                  // the last lies at the end
    };
    for (const Case& c : cases) {
        SplineShape* path = Path(c.sideA, c.sideB);
        TrackData::Initialize();
        EXPECT_FLOAT_EQ(TrackData::trackLength, c.length);
        EXPECT_TRUE(log.Contains(c.lengthLine)) << log.Text();
        EXPECT_TRUE(log.Contains("Waypoints to be made: 100"));
        ASSERT_EQ(TrackData::trackWaypoints.size(), 100u);
        // Waypoint k lies (k + 1) * 10 units along the path, so index 0 is at 10 and not at the
        // start line. The fractions are compared exactly, so the code must divide the whole
        // distance by the length; adding up a rounded step would drift.
        for (int k = 0; k < 100; ++k)
            EXPECT_EQ(TrackData::trackWaypoints[static_cast<size_t>(k)].alpha,
                      static_cast<float>((k + 1) * 10) / TrackData::trackLength)
                << k;
        EXPECT_EQ(TrackData::trackFirstWaypointAlpha, 10.0f / c.length);
        EXPECT_EQ(TrackData::trackLastWaypointAlpha, c.lastAlpha);

        // Invisible markers under the path object, at the path points, facing along it.
        Object* w1 = path->object().FindChild("Waypoint1");
        // Marker names count from 1 while the list counts from 0: "Waypoint1" belongs to index 0
        // and "Waypoint100" to index 99.
        ASSERT_NE(w1, nullptr);
        EXPECT_LT(Distance(w1->transform().Position(), {0, 0, 10}), 1e-3f);
        EXPECT_LT(Distance(w1->transform().Forward(), {0, 0, 1}), 1e-3f);
        EXPECT_FALSE(w1->GetComponent<BoxCollider>()->enabled());
        EXPECT_NE(path->object().FindChild("Waypoint100"), nullptr);
        EXPECT_EQ(path->object().FindChild("Waypoint101"), nullptr);

        // Both cases expect the same "Waypoints to be made: 100" line, so a log that was kept
        // would let the second case pass on the first one's text.
        engine.DestroyImmediate(&path->object());
        log.Clear();
    }
}

TEST_F(TrackDataTest, NextWaypointIndexWrapsAtTheEndOfTheLap) {
    Path(250, 250);
    TrackData::Initialize();
    struct {
        float progression;
        // The lap is 1000 long, so index i lies at (i + 1) / 100. A kart exactly on a waypoint is
        // already sent to the following one: 0.01 gives 1, not 0. At 0.9995 the last waypoint is
        // still ahead, and at 1.0 the index wraps to 0.
        int index;
    } cases[] = {{0, 0}, {0.0099f, 0}, {0.01f, 1}, {0.5f, 50}, {0.9995f, 99}, {1.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(TrackData::NextWaypointIndex(c.progression), c.index) << c.progression;
}

// The path is 8 long, less than one step of 10, so the list stays empty. The first and last
// fractions are then left as they were, and the index lookup must answer 0 without reading the
// empty list.
TEST_F(TrackDataTest, PathShorterThanAStepGivesNoWaypointsAndKeepsTheFractions) {
    TrackData::trackFirstWaypointAlpha = 0.25f;
    TrackData::trackLastWaypointAlpha = 0.75f;
    Path(2, 2);
    TrackData::Initialize();
    EXPECT_TRUE(log.Contains("Waypoints to be made: 0"));
    EXPECT_TRUE(TrackData::trackWaypoints.empty());
    EXPECT_EQ(TrackData::trackFirstWaypointAlpha, 0.25f);
    EXPECT_EQ(TrackData::trackLastWaypointAlpha, 0.75f);
    EXPECT_EQ(TrackData::NextWaypointIndex(0.5f), 0);
}

TEST_F(TrackDataTest, SideWidthsReachTheWallsAndTheAiWallsGoAtTheEndOfTheFrame) {
    Path(250, 250);
    Box("Ground", {125, -0.5f, 125}, {400, 1, 400}, Layers::Ground);
    // Along the first side (x = 0, heading +z): a wall 6 to the right, 9 to the left.
    Object* aiWalls = Box("InvisibleWallAI", {6.5f, 10, 125}, {1, 20, 300});
    Box("Wall", {-9.5f, 10, 125}, {1, 20, 300});
    TrackData::Initialize();
    ASSERT_EQ(TrackData::trackWaypoints.size(), 100u);
    // The near faces lie at 6.5 - 0.5 = 6 and -9.5 + 0.5 = -9. Indices 0 to 23 cover z = 10 to
    // 240; index 24 is the corner at z = 250, where the heading changes, so it is left out.
    for (int k = 0; k < 24; ++k) {
        const auto& w = TrackData::trackWaypoints[static_cast<size_t>(k)];
        EXPECT_NEAR(w.rightWidth, 6.0f, 1e-3f) << k;
        EXPECT_NEAR(w.leftWidth, 9.0f, 1e-3f) << k;
    }
    // On the second side (heading +x at z = 250) nothing bounds either side.
    EXPECT_EQ(TrackData::trackWaypoints[35].rightWidth, 0.0f);
    EXPECT_EQ(TrackData::trackWaypoints[35].leftWidth, 0.0f);
    EXPECT_TRUE(log.Contains("have no wall within 1000 units"));
    EXPECT_FALSE(log.Contains("no ground below"));

    // A Ref turns false once its object is destroyed, which a plain pointer cannot show. The wall
    // has to survive Initialize, because the side rays need it, and goes only when the frame ends.
    Ref<Object> walls = aiWalls;
    EXPECT_TRUE(walls);
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(walls);
    EXPECT_NE(engine.Find("Wall"), nullptr);
}

TEST_F(TrackDataTest, SideRaysStartFourUnitsAlongTheGroundNormal) {
    Path(250, 250);
    // Ground banked about the z axis so that its normal leans towards +x.
    Object* ground = Box("Ground", {0, -0.5f, 125}, {40, 1, 400}, Layers::Ground);
    ground->transform().SetEulerAngles({0, 0, -20});
    Box("WallRight", {10.5f, 0, 125}, {1, 40, 300});
    Box("WallLeft", {-10.5f, 0, 125}, {1, 40, 300});
    TrackData::Initialize();
    const auto& w = TrackData::trackWaypoints[5];
    // The origin sits 4·sin 20° to the right, and the rays run along the slope.
    float shift = 4 * std::sin(20 * kDeg2Rad);
    // With the wall faces at x = 10 and x = -10, the shift is about 1.37 and the cosine 0.94. The
    // right width is then 8.63 / 0.94 = 9.19 and the left one 11.37 / 0.94 = 12.10. Rays started
    // straight above the path would give equal widths.
    float c = std::cos(20 * kDeg2Rad);
    EXPECT_NEAR(w.rightWidth, (10 - shift) / c, 1e-2f);
    EXPECT_NEAR(w.leftWidth, (10 + shift) / c, 1e-2f);
}

TEST_F(TrackDataTest, DummiesAreSortedIntoTheCameraLists) {
    Path(250, 250);
    Object* dummies = engine.Find("TestTrackDummies_Prefab");
    for (const char* name : {"CameraAnimation1", "CameraTVDummy3", "CameraTV3", "CameraAnimationTV", "Light",
                             "CameraTVDummy4", "CameraTV4"})
        engine.CreateObject(name, dummies);
    // Only direct children of the dummies object are sorted. This one sits a level deeper and must
    // not turn up in the TV list.
    Object* grandchild = engine.CreateObject("CameraTV9", engine.Find("TestTrackDummies_Prefab/Light"));
    (void)grandchild;
    // Three empty entries stand in for the karts of an earlier race; Initialize has to drop them.
    TrackData::kartList.resize(3);
    TrackData::Initialize();
    auto names = [](const std::vector<Ref<Object>>& list) {
        std::vector<std::string> out;
        for (const auto& o : list) out.push_back(o->name);
        return out;
    };
    EXPECT_EQ(names(TrackData::introCameraList), (std::vector<std::string>{"CameraAnimation1", "CameraAnimationTV"}));
    // "CameraAnimationTV" does not contain "CameraTV": it is an intro dummy only.
    EXPECT_EQ(names(TrackData::tvCameraList), (std::vector<std::string>{"CameraTV3", "CameraTV4"}));
    // A dummy's name also contains "CameraTV", so the dummy test has to take precedence or these
    // two would land in the camera list as well.
    EXPECT_EQ(names(TrackData::tvCameraDummyList), (std::vector<std::string>{"CameraTVDummy3", "CameraTVDummy4"}));
    EXPECT_TRUE(TrackData::kartList.empty());
    EXPECT_EQ(TrackData::kartAlignHelpers->name, "KartAlignHelpers");
    EXPECT_EQ(TrackData::kartSkidMarks->name, "KartSkidMarks");

    // A second race starts from empty lists.
    TrackData::Initialize();
    EXPECT_EQ(TrackData::introCameraList.size(), 2u);
}

TEST_F(TrackDataTest, MissingDummiesOrPathAreReportedNotFatal) {
    engine.DestroyImmediate(engine.Find("TestTrackDummies_Prefab"));
    Path(250, 250);
    TrackData::Initialize();
    EXPECT_TRUE(log.Contains("the scene has no TestTrackDummies_Prefab"));
    EXPECT_EQ(TrackData::trackWaypoints.size(), 100u);

    // Without a path the waypoints of the previous call are cleared, not kept.
    TrackData::trackPath = nullptr;
    TrackData::Initialize();
    EXPECT_TRUE(log.Contains("no track path is set"));
    EXPECT_TRUE(TrackData::trackWaypoints.empty());
}

TEST_F(TrackDataTest, VentMarkersGetVentsAndTurboPadsScroll) {
    Path(250, 250);
    engine.resources().RegisterTemplate("BundleAssets/Shared/Prefabs/Effects/Vent_Prefab",
                                        [](Engine& e) { return e.CreateObject("Vent_Prefab"); });
    // This name holds both "Vent" and "Turbo", so the object gets a vent and is also set up as a
    // pad. The two checks are independent of each other.
    Box("Turbo_Vent_01", {1, 2, 3}, {1, 1, 1});
    Box("Vent_02", {4, 5, 6}, {1, 1, 1});
    Box("TurboPad", {0, 0, 0}, {1, 1, 1});
    std::vector<Vec3> vents;
    std::vector<std::string> pads;
    // The hooks capture this test's local lists by reference, so they may be called only while the
    // test runs. The position passed is that of the marker, not of the new vent.
    TrackData::ventSetUp = [&](Object& v, const Vec3& at) {
        EXPECT_EQ(v.name, "Vent_Prefab");
        vents.push_back(at);
    };
    TrackData::turboPadSetUp = [&](Object& o) { pads.push_back(o.name); };
    TrackData::Initialize();
    EXPECT_EQ(vents, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(pads, (std::vector<std::string>{"Turbo_Vent_01", "TurboPad"}));

    // Without the template the vent is reported and the rest goes on.
    Engine other;
    // Templates belong to an engine, so this second one has no vent template. Its path runs 50 out
    // and 50 back, which makes a length of 100 and 10 waypoints.
    other.AddService<Physics>(other);
    Object* path = other.CreateObject("TestTrackPath_Prefab");
    auto* shape = path->AddComponent<SplineShape>();
    shape->curves.emplace_back(std::vector<Vec3>{{0, 0, 0}, {0, 0, 50}}, Spline::Kind::Linear);
    TrackData::trackPath = shape;
    other.CreateObject("Vent_03");
    TrackData::Initialize();
    EXPECT_TRUE(log.Contains("Effects/Vent_Prefab is missing"));
    EXPECT_EQ(TrackData::trackWaypoints.size(), 10u);
}

}  // namespace
