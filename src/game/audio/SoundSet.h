#pragma once
// One named set of the Shared entry "SoundSet": how a 3D effect's source
// is shaped. Every key is optional; keys the set does not name are ignored.
#include <optional>
#include <string>

namespace wk {
class AudioSource;
}

namespace wk::game {

struct SoundSet {
    std::optional<float> volume, pitch, dopplerLevel, panLevel, spread, minDistance, maxDistance;
    std::optional<std::string> rolloffMode;
    int loop = 0;

    // The set named aSet, or "Default" when the Shared text has none of that
    // name. A missing SoundSet or Default, or a key of the wrong kind,
    // throws DataError naming the key.
    static SoundSet Read(const std::string& aSet);

    // Volume is given as a factor of aSfxVolume; an unknown roll-off mode
    // leaves the source's as it is.
    void ApplyTo(AudioSource& aSource, float aSfxVolume) const;
};

}  // namespace wk::game
