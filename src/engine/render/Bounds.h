#pragma once
// Axis-aligned box by centre and half extents.
#include <algorithm>

#include "engine/core/Math.h"

namespace wk {

struct Bounds {
    Vec3 center;
    Vec3 extents;

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    void Encapsulate(const Vec3& p) {
        Vec3 mn = Min(), mx = Max();
        *this = FromMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
                           {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
    }
    bool Contains(const Vec3& p) const {
        Vec3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
    }
    // The world box around this local box moved by an affine matrix.
    Bounds Transformed(const Mat4& m) const;
};

}  // namespace wk
