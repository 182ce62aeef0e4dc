#pragma once
namespace wk {
class Engine;
}

namespace wk::content {

// Registers the nine track scenes from build index `aFirstIndex` on and their
// track images ("TrackImages/" + track + "_Texture" in the Shared textures).
void RegisterTracks(Engine& anEngine, int aFirstIndex);

}  // namespace wk::content
