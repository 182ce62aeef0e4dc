#pragma once
#include <array>
#include <string>

namespace wk::game {

// The five root objects a track scene provides.
inline std::array<std::string, 5> TrackRootNames(const std::string& aTrack) {
    return {aTrack + "_Prefab", aTrack + "Dummies_Prefab", aTrack + "Misc_Prefab", aTrack + "Path_Prefab",
            aTrack + "Skybox_Prefab"};
}

}  // namespace wk::game
