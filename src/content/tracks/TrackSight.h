#pragma once
// Lines of sight through a track's scenery: every triangle of the meshes
// drawn under a root object, grouped per mesh with its world box, so that
// a segment is tested only against the meshes whose box it crosses.
#include <vector>

#include "engine/core/Math.h"

namespace wk {
class Object;
}

namespace wk::content {

class TrackSight {
public:
    // The meshes of every renderer under aRoot (active or not), in world space.
    explicit TrackSight(const Object& aRoot);
    // True when no triangle lies on the segment from aFrom to aTo.
    bool Clear(const Vec3& aFrom, const Vec3& aTo) const;
    size_t TriangleCount() const;

private:
    struct Piece {
        Vec3 min, max;
        std::vector<Vec3> corners;  // three per triangle
    };
    std::vector<Piece> pPieces;
};

}  // namespace wk::content
