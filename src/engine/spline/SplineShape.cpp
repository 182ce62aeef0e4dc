/*
 * Answers length and position queries from the first curve, or with default values when there is
 * none.
 */
#include "engine/spline/SplineShape.h"

#include "engine/core/Object.h"

namespace wk {

float SplineShape::CurveLength() const { return curves.empty() ? 0.0f : curves[0].Length(); }

Vec3 SplineShape::PointAt(float alpha) const { return curves.empty() ? Vec3{} : curves[0].PointAt(alpha); }

Spline::Nearest SplineShape::NearestPoint(const Vec3& worldPosition, int iterations) const {
    if (curves.empty()) return {};
    Vec3 origin = transform().Position();
    Spline::Nearest n = curves[0].NearestPoint(worldPosition - origin, iterations);
    // A shift leaves distance, tangent and fraction unchanged, so only the point is moved back.
    n.point += origin;
    return n;
}

}  // namespace wk
