/*
 * Measures the track and collects its objects into static lists that the race code shares.
 * trackPath must be set before Initialize, which cuts the path into evenly spaced waypoints,
 * measures the room to the walls at each, sorts the scene's camera objects and sets up vents and
 * turbo pads. NextWaypointIndex later turns a kart's progression into an index, using the length
 * and step the waypoints were built with, so neither may change in between.
 */
#include "game/race/TrackData.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineShape.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"

namespace wk::game {

Ref<SplineShape> TrackData::trackPath;
std::vector<TrackData::Waypoint> TrackData::trackWaypoints;
std::vector<Ref<KartScript>> TrackData::kartList;
std::vector<Ref<ItemBlock>> TrackData::blockList;
std::vector<Ref<Object>> TrackData::introCameraList;
std::vector<Ref<Object>> TrackData::tvCameraList;
std::vector<Ref<Object>> TrackData::tvCameraDummyList;
Ref<Object> TrackData::skyboxCamera;
Ref<Object> TrackData::extraSkyboxCamera;
float TrackData::trackLength = 0;
// The distance between two waypoints, in world units.
int TrackData::trackStep = 10;
float TrackData::trackAIBorder = 0.8f;
float TrackData::trackFirstWaypointAlpha = 0;
float TrackData::trackLastWaypointAlpha = 0;
Ref<Object> TrackData::kartAlignHelpers;
Ref<Object> TrackData::kartSkidMarks;
float TrackData::introCameraAnimationDuration = 0;
bool TrackData::pDebug = true;
// The two hooks may stay empty: a vent is then merely placed at its marker, and turbo pads are
// left as the scene has them.
std::function<void(Object&, const Vec3&)> TrackData::ventSetUp;
std::function<void(Object&)> TrackData::turboPadSetUp;

namespace {

constexpr float kSideRayLength = 1000;

std::string FloatText(float aValue) {
    char buffer[32];
    // Writes up to seven significant digits and no terminating zero, so the string is cut at the
    // returned end.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

bool Contains(const std::string& aText, const char* aPart) { return aText.find(aPart) != std::string::npos; }

}  // namespace

Vec3 TrackData::PathPoint(float anAlpha) {
    SplineShape* path = trackPath.get();
    // The spline's points are relative to its object, whose position is added; its rotation and
    // scale are not applied here. Without a path the result is the origin.
    return path ? path->PointAt(anAlpha) + path->transform().Position() : Vec3{};
}

int TrackData::NextWaypointIndex(float aProgression) {
    int n = static_cast<int>(trackWaypoints.size());
    if (n == 0 || trackStep <= 0) return 0;
    int index = static_cast<int>(std::floor(aProgression * trackLength)) / trackStep;
    return index >= n || index < 0 ? 0 : index;
}

void TrackData::Initialize() {
    Engine& engine = Engine::Active();
    trackWaypoints = {};
    kartList = {};
    blockList = {};
    introCameraList = {};
    tvCameraList = {};
    tvCameraDummyList = {};
    kartAlignHelpers = engine.CreateObject("KartAlignHelpers");
    kartSkidMarks = engine.CreateObject("KartSkidMarks");

    // Without a path the lists stay empty and no markers are set up, but the two helper objects
    // above already exist.
    if (!trackPath) {
        Log::Error("TrackData.Initialize: no track path is set");
        return;
    }
    BuildWaypoints();

    // Removed only after BuildWaypoints, whose side rays test all layers and can still measure up
    // to these walls.
    if (Object* walls = engine.Find("InvisibleWallAI")) engine.Destroy(walls);

    std::string dummiesName = Data::track + "Dummies_Prefab";
    if (Object* dummies = engine.Find(dummiesName)) SortDummies(*dummies);
    else Log::Error("TrackData.Initialize: the scene has no " + dummiesName);

    SetUpMarkers();
}

void TrackData::BuildWaypoints() {
    Engine& engine = Engine::Active();
    SplineShape& path = *trackPath;
    trackLength = path.CurveLength();
    // The fraction is cut off: a length of 1005 with step 10 gives 100 waypoints, and the last 5
    // units have none.
    int n = trackStep > 0 ? static_cast<int>(trackLength / static_cast<float>(trackStep)) : 0;
    if (pDebug) {
        Log::Message("Length = " + FloatText(trackLength));
        Log::Message("Waypoints to be made: " + std::to_string(n));
    }
    int groundMisses = 0, sideMisses = 0;
    for (int i = 1; i <= n; ++i) {
        // Waypoints start at one step, not at 0: with a length of 1005 the first alpha is about
        // 0.00995 and the last about 0.995.
        float alpha = static_cast<float>(i * trackStep) / trackLength;
        Vec3 p = PathPoint(alpha);
        // A point slightly further along, needed only to give the marker its direction.
        Vec3 q = PathPoint(alpha + 0.001f);
        if (i == 1) trackFirstWaypointAlpha = alpha;
        if (i == n) trackLastWaypointAlpha = alpha;

        // Without ground under the point the side rays start 4 above it, upright.
        Vec3 up = Vec3::Up();
        Vec3 s = p + up * 4.0f;
        // Starts 1 above the path, so ground level with the point is still hit, and reaches 9
        // below it.
        if (auto ground = Physics::Raycast(p + Vec3::Up(), Vec3::Down(), 10, Layers::kAllLayers)) {
            up = ground->normal;
            // Moved along the ground's normal instead of straight up, so on a banked road the side
            // rays follow the slope.
            s = p + up * 4.0f;
        } else {
            ++groundMisses;
        }

        Object* marker = engine.CreateObject("Waypoint" + std::to_string(i));
        // Collider and renderer are switched off, so that markers neither show nor stand in the
        // way of the rays.
        marker->AddComponent<BoxCollider>()->SetEnabled(false);
        marker->AddComponent<MeshRenderer>()->SetEnabled(false);
        marker->transform().SetPosition(p);
        marker->transform().LookAt(q, up);
        marker->SetParent(&path.object(), true);
        // Read only after LookAt, when it points across the road.
        Vec3 right = marker->transform().Right();

        // A side without a wall within reach is given no width.
        auto width = [&](const Vec3& aDirection) {
            auto hit = Physics::Raycast(s, aDirection, kSideRayLength, Layers::kAllLayers);
            if (!hit) ++sideMisses;
            return hit ? Distance(s, hit->point) : 0.0f;
        };
        Waypoint w;
        w.rightWidth = width(right);
        w.leftWidth = width(-right);
        w.alpha = alpha;
        trackWaypoints.push_back(w);
    }
    if (groundMisses > 0)
        Log::Warning("TrackData.Initialize: " + std::to_string(groundMisses) + " waypoints have no ground below them");
    // Counts sides, not waypoints, so one waypoint can add two.
    if (sideMisses > 0)
        Log::Warning("TrackData.Initialize: " + std::to_string(sideMisses) + " waypoint sides have no wall within " +
                     FloatText(kSideRayLength) + " units; their width is 0");
}

void TrackData::SortDummies(Object& aDummies) {
    // Serves as a yes or no: 1 when the track's clip exists, 0 when it does not.
    if (const auto* animation = aDummies.GetComponent<Animation>())
        introCameraAnimationDuration = animation->HasClip(Data::track + "Dummies") ? 1.0f : 0.0f;
    // Looks at direct children only and keeps their order in the lists.
    for (Transform* child : aDummies.transform().Children()) {
        Object& o = child->object();
        if (Contains(o.name, "CameraAnimation")) introCameraList.emplace_back(&o);
        if (Contains(o.name, "CameraTV")) {
            // The dummy's name also contains "CameraTV", so the longer match has to be tested
            // first.
            if (Contains(o.name, "Dummy")) tvCameraDummyList.emplace_back(&o);
            else tvCameraList.emplace_back(&o);
        }
    }
}

void TrackData::SetUpMarkers() {
    for (Object* o : Engine::Active().AllActiveObjects()) {
        if (Contains(o->name, "Vent_")) {
            // Only the position is taken from the marker; the visible vent is a new object from
            // the template.
            Vec3 at = o->transform().Position();
            Object* vent = Loader::LoadSceneObject("Shared", "Effects/Vent_Prefab");
            if (!vent) Log::Error("TrackData.Initialize: the template Effects/Vent_Prefab is missing");
            else if (ventSetUp) ventSetUp(*vent, at);
            else vent->transform().SetPosition(at);
        }
        if (Contains(o->name, "Turbo") && turboPadSetUp) turboPadSetUp(*o);
    }
}

// Repeats the starting values from the definitions above, so a changed default must be changed
// here too.
void TrackData::ResetForTests() {
    trackPath = nullptr;
    trackWaypoints.clear();
    kartList.clear();
    blockList.clear();
    introCameraList.clear();
    tvCameraList.clear();
    tvCameraDummyList.clear();
    skyboxCamera = nullptr;
    extraSkyboxCamera = nullptr;
    trackLength = 0;
    trackStep = 10;
    trackAIBorder = 0.8f;
    trackFirstWaypointAlpha = 0;
    trackLastWaypointAlpha = 0;
    kartAlignHelpers = nullptr;
    kartSkidMarks = nullptr;
    introCameraAnimationDuration = 0;
    pDebug = true;
    ventSetUp = nullptr;
    turboPadSetUp = nullptr;
}

}  // namespace wk::game
