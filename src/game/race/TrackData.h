#pragma once
// What the race knows about the loaded track: its path, the waypoints
// sampled along it with the free width on either side, the karts and the
// blocks of the race, the camera dummies and the containers for alignment
// helpers and skid marks. Filled by Initialize once per race.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace wk {
class Object;
class SplineShape;
}  // namespace wk

namespace wk::game {

class KartScript;
class ItemBlock;

class TrackData {
public:
    struct Waypoint {
        float leftWidth = 0;
        float rightWidth = 0;
        float alpha = 0;
    };

    static Ref<SplineShape> trackPath;
    static std::vector<Waypoint> trackWaypoints;
    static std::vector<Ref<KartScript>> kartList;
    static std::vector<Ref<ItemBlock>> blockList;
    static std::vector<Ref<Object>> introCameraList;
    static std::vector<Ref<Object>> tvCameraList;
    static std::vector<Ref<Object>> tvCameraDummyList;
    static Ref<Object> skyboxCamera;
    static Ref<Object> extraSkyboxCamera;
    static float trackLength;
    static int trackStep;
    static float trackAIBorder;
    static float trackFirstWaypointAlpha;
    static float trackLastWaypointAlpha;
    static Ref<Object> kartAlignHelpers;
    static Ref<Object> kartSkidMarks;
    static float introCameraAnimationDuration;
    static bool pDebug;

    // How a vent hazard is attached to a freshly loaded "Effects/Vent_Prefab"
    // instance at a marker's world position, and how a turbo pad's texture is
    // made to scroll. Set by the subsystems that own those behaviours.
    static std::function<void(Object& aVent, const Vec3& aPosition)> ventSetUp;
    static std::function<void(Object& aTurboPad)> turboPadSetUp;

    // Samples the path into waypoints, measures the widths, sorts the camera
    // dummies and sets up vents and turbo pads. trackPath and Data::track must be set.
    static void Initialize();

    // Index into trackWaypoints of the next waypoint for a kart at path fraction p.
    static int NextWaypointIndex(float aProgression);
    // World position of the path point at a fraction: the shape's point plus
    // its object's world position.
    static Vec3 PathPoint(float anAlpha);

    static void ResetForTests();

private:
    static void BuildWaypoints();
    static void SortDummies(Object& aDummies);
    static void SetUpMarkers();
};

}  // namespace wk::game
