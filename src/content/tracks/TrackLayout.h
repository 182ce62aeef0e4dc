#pragma once
// The geometry of a track: its closed centre line sampled at an even
// spacing (a centripetal Catmull-Rom curve through the control points, with
// jumps and bridge arches added to the height), the road and verge edges,
// the start grid, and the checks that make the data a drivable circuit.
#include <string>
#include <vector>

#include "content/tracks/TrackSpec.h"
#include "engine/core/Math.h"

namespace wk::content {

struct PathSample {
    Vec3 position;  // road surface on the centre line
    Vec3 forward;   // horizontal unit direction of travel
    Vec3 right;     // horizontal unit, to the right of forward
    float width = 14;
    float verge = 4;
    float distance = 0;  // along the path from the start line
    int controlPoint = 0;  // index of the control point this sample follows
    bool bridge = false;
    bool tunnel = false;
    bool jump = false;

    float HalfRoad() const { return width * 0.5f; }
    // From the centre line to the wall.
    float HalfZone() const { return width * 0.5f + verge; }
    Vec3 Side(float anOffset) const { return position + right * anOffset; }
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

class TrackLayout {
public:
    // Samples the spec's path; throws TrackError for an open, self-crossing
    // or too tightly turning path and for start positions over no ground.
    static TrackLayout Build(const TrackSpec& aSpec);

    const std::vector<PathSample>& Samples() const { return pSamples; }
    float Length() const { return pLength; }
    // Centre-line sample at a path fraction (wrapping), interpolated.
    PathSample At(float aFraction) const;
    PathSample AtDistance(float aDistance) const;
    // Index of the sample nearest to a point, measured in x and z.
    int Nearest(const Vec3& aPoint) const;
    // Height of the drivable ground (road and verges) under a point; false
    // where there is none.
    bool GroundHeight(const Vec3& aPoint, float& aHeight) const;
    // Start positions 1 to 8, slot 1 nearest the line, facing along the path.
    const std::vector<Pose>& StartPositions() const { return pStart; }
    // Smallest and largest x and z the walls reach.
    Vec3 BoundsMin() const { return pMin; }
    Vec3 BoundsMax() const { return pMax; }

private:
    void Sample(const TrackSpec& aSpec);
    void ApplyFeatures(const TrackSpec& aSpec);
    void Check(const TrackSpec& aSpec) const;
    void PlaceGrid(const TrackSpec& aSpec);

    std::vector<PathSample> pSamples;
    std::vector<Pose> pStart;
    float pLength = 0;
    Vec3 pMin, pMax;
};

}  // namespace wk::content
