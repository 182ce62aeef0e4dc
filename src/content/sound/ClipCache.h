#pragma once
// Clips kept on disk between runs, so that long ones (the music) are
// synthesised once per install rather than at every start. A clip is
// filed under its name and a key that changes with whatever it was made
// from; a missing, stale or damaged file simply reads as absent.
#include <cstdint>
#include <memory>
#include <string>

namespace wk {
class AudioClip;
}

namespace wk::content {

class ClipCache {
public:
    // An empty folder turns the cache off.
    explicit ClipCache(std::string folder = "") : folder_(std::move(folder)) {}
    // $XDG_CACHE_HOME/wildkart/sounds, else ~/.cache/wildkart/sounds.
    static std::string DefaultFolder();
    // A key from the description's text and the synthesiser's sources (a
    // changed synthesiser makes its clips again).
    static uint64_t KeyOf(const std::string& description);

    bool enabled() const { return !folder_.empty(); }
    // A clip that reads its samples from the file as it is played (the
    // whole file is checked once, here).
    std::shared_ptr<AudioClip> Load(const std::string& name, uint64_t key) const;
    // Written atomically; a failure is logged once as a warning.
    bool Store(const std::string& name, uint64_t key, const AudioClip& clip) const;
    std::string PathOf(const std::string& name, uint64_t key) const;

private:
    std::string folder_;
};

}  // namespace wk::content
