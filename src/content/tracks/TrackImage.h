#pragma once
// A picture of a circuit seen from above, for the track selection and the
// loading screen: the road on the theme's land, the start line and features.
#include <memory>

#include "content/tracks/TrackSpec.h"

namespace wk {
class Texture;
}

namespace wk::content {

std::shared_ptr<Texture> PaintTrackImage(const TrackSpec& aSpec, int aSize = 256);

}  // namespace wk::content
