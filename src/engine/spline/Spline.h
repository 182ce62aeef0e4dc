#pragma once
// A closed curve through control points, parametrised by arc length: a
// fraction of the length names a point, and fractions beyond [0, 1) wrap.
// Catmull-Rom segments by default (a straight polygon with Kind::Linear).
// A table of samples along the curve serves the fraction-to-point lookup
// and the first pass of the nearest-point search.
#include <vector>

#include "engine/core/Math.h"

namespace wk {

class Spline {
public:
    enum class Kind { CatmullRom, Linear };

    struct Nearest {
        Vec3 point;
        int knot = 0;      // control point that starts the segment holding the point
        Vec3 tangent;      // unit, in the direction of increasing fraction
        float alpha = 0;   // fraction of the length, in [0, 1)
        float distance = 0;
    };

    Spline() = default;
    explicit Spline(std::vector<Vec3> controlPoints, Kind kind = Kind::CatmullRom, int samplesPerSegment = 16);

    const std::vector<Vec3>& controlPoints() const { return points_; }
    Kind kind() const { return kind_; }
    int KnotCount() const { return static_cast<int>(points_.size()); }

    // 0 with fewer than two control points.
    float Length() const { return length_; }
    Vec3 PointAt(float alpha) const;
    Vec3 TangentAt(float alpha) const;
    // The curve point closest to `position`; `iterations` refinement steps
    // after the sampled search (each halves the remaining parameter span).
    Nearest NearestPoint(const Vec3& position, int iterations) const;

private:
    // The four control points around the segment holding u, and u's place in it.
    struct Span {
        const Vec3& p0;
        const Vec3& p1;
        const Vec3& p2;
        const Vec3& p3;
        float t;
    };
    Span SpanAt(double u) const;
    Vec3 Evaluate(double u) const;    // u in control-point units, wrapping
    Vec3 Derivative(double u) const;
    double ParameterAt(float alpha) const;
    float AlphaAt(double u) const;
    void Build();

    std::vector<Vec3> points_;
    Kind kind_ = Kind::CatmullRom;
    int samples_ = 16;  // per segment
    float length_ = 0;
    std::vector<float> cumulative_;  // arc length at each sample, one more than samples
    std::vector<Vec3> sampled_;
    struct Box {
        Vec3 lo, hi;
    };
    std::vector<Box> segmentBoxes_;  // sample bounds, widened by the largest sample spacing
    static constexpr int kGroup = 16;
    std::vector<Box> groupBoxes_;  // bounds of each run of kGroup segment boxes
};

}  // namespace wk
