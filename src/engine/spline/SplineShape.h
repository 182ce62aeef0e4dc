#pragma once
// A scene component carrying one or more closed curves (the first is the
// one used by default). Points are in the shape's own frame: a world
// position is a curve point plus the object's world position; the object's
// rotation and scale are not applied.
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace wk {

class SplineShape : public Component {
public:
    std::vector<Spline> curves;

    // Length of curve 0 (0 without curves).
    float CurveLength() const;
    // Point of curve 0 at a fraction of its length, in the shape's frame.
    Vec3 PointAt(float alpha) const;
    // Nearest point of curve 0 to a world position; the point is a world position.
    Spline::Nearest NearestPoint(const Vec3& worldPosition, int iterations) const;
};

}  // namespace wk
