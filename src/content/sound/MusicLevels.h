#pragma once
// What a tune's stream is finished with: the offset taken out of each
// channel and the gain that brings it to its level under the ceiling.
// Measuring plays the tune through once (on a few threads); the numbers
// are then kept on disk, so that later starts play at once.
#include <cstdint>
#include <optional>
#include <string>

#include "content/sound/Music.h"

namespace wk::content {

// Music peaks at most here (dBFS).
constexpr float kMusicCeilingDb = -1.5f;

struct MusicLevels {
    float mean[2] = {0, 0};
    float gain = 1;
};

// As the whole loop measures: its gated loudness to the recipe's level,
// limiting at most 6 dB under the ceiling (see Finish).
MusicLevels MeasureMusic(const MusicRecipe& music);

// Levels filed under the tune's name and a key of what it was made from;
// a missing, stale or damaged file reads as absent. The levels the build
// baked (`baked`, read only) are looked up before the folder's own.
class MusicLevelsCache {
public:
    // An empty folder turns the cache off.
    explicit MusicLevelsCache(std::string folder = "", std::string baked = "")
        : folder_(std::move(folder)), baked_(std::move(baked)) {}
    // $XDG_CACHE_HOME/wildkart/sounds, else ~/.cache/wildkart/sounds.
    static std::string DefaultFolder();
    // A key from the description's text and the synthesiser's sources.
    static uint64_t KeyOf(const std::string& description);

    bool enabled() const { return !folder_.empty(); }
    // Folder for the levels the build bakes into `bakedFolder`.
    static std::string BakedFolder(const std::string& bakedFolder) { return bakedFolder + "/music"; }
    std::optional<MusicLevels> Load(const std::string& name, uint64_t key) const;
    // Written atomically; also removes what older versions kept of the tune.
    bool Store(const std::string& name, uint64_t key, const MusicLevels& levels) const;
    std::string PathOf(const std::string& name, uint64_t key) const;

private:
    static std::optional<MusicLevels> Read(const std::string& path, uint64_t key);

    std::string folder_, baked_;
};

}  // namespace wk::content
