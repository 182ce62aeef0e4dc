/*
 * Turns one named entry of the Shared text into optional settings and writes them onto an audio
 * source. Read fills just the fields whose keys the entry holds, and ApplyTo writes just the
 * filled ones, so a source keeps its own value for whatever the data leaves out. ApplyTo does not
 * touch loop, which is left to the caller.
 */
#include "game/audio/SoundSet.h"

#include "engine/audio/AudioSource.h"
#include "game/data/Data.h"

namespace wk::game {

SoundSet SoundSet::Read(const std::string& aSet) {
    if (!Data::Shared) throw DataError("SharedData.txt: the Shared text was not read");
    const DictPtr& sets = WithKey("SharedData.txt", "SoundSet", [&]() -> const DictPtr& {
        return (*Data::Shared)["SoundSet"]->d();
    });
    // The fallback is settled before the path is built, so an error names the set really read: an
    // unknown "Horn" reports SoundSet/Default.
    const std::string name = sets->Contains(aSet) ? aSet : "Default";
    const std::string where = "SoundSet/" + name;
    const DictPtr& keys = WithKey("SharedData.txt", where, [&]() -> const DictPtr& { return (*sets)[name]->d(); });

    SoundSet set;
    for (const auto& item : *keys) {
        const std::string& key = item.first;
        WithKey("SharedData.txt", where + "/" + key, [&] {
            const DicEntry& e = *item.second;
            if (key == "Volume") set.volume = e.f();
            else if (key == "Loop") set.loop = e.i();
            else if (key == "Pitch") set.pitch = e.f();
            else if (key == "DopplerLevel") set.dopplerLevel = e.f();
            else if (key == "PanLevel") set.panLevel = e.f();
            else if (key == "Spread") set.spread = e.f();
            else if (key == "MinDistance") set.minDistance = e.f();
            else if (key == "MaxDistance") set.maxDistance = e.f();
            else if (key == "RollofMode") set.rolloffMode = e.s();
        });
    }
    return set;
}

void SoundSet::ApplyTo(AudioSource& aSource, float aSfxVolume) const {
    // A set volume of 0.5 with aSfxVolume 0.8 gives 0.4. Without a Volume key aSfxVolume has no
    // effect.
    if (volume) aSource.volume = *volume * aSfxVolume;
    if (pitch) aSource.pitch = *pitch;
    if (dopplerLevel) aSource.dopplerLevel = *dopplerLevel;
    if (panLevel) aSource.panLevel = *panLevel;
    if (spread) aSource.spread = *spread;
    if (minDistance) aSource.minDistance = *minDistance;
    if (maxDistance) aSource.maxDistance = *maxDistance;
    // An unset mode compares unequal to both names.
    if (rolloffMode == "Linear") aSource.rolloffMode = RolloffMode::Linear;
    else if (rolloffMode == "Logarithmic") aSource.rolloffMode = RolloffMode::Logarithmic;
}

}  // namespace wk::game
