#pragma once
// Builds a track's scene from its data: the five root objects with the
// road, walls, scenery, markers, cameras and skybox (see TrackParts.h).
#include <string>
#include <vector>

#include "content/tracks/TrackSpec.h"

namespace wk {
class Engine;
}

namespace wk::content {

// The nine tracks, in build-index order.
const std::vector<std::string>& TrackNames();

// Builds the scene into the engine; throws TrackError for bad data.
void BuildTrackScene(Engine& anEngine, const TrackSpec& aSpec);

}  // namespace wk::content
