/*
 * Takes absolute matrix terms for the new extents, so that a rotation or mirroring cannot cancel
 * or negate them.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace wk {

Bounds Bounds::Transformed(const Mat4& m) const {
    Vec3 c = m.MultiplyPoint3x4(center);
    Vec3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m(r, 0)) * extents.x + std::fabs(m(r, 1)) * extents.y + std::fabs(m(r, 2)) * extents.z;
    return {c, e};
}

}  // namespace wk
