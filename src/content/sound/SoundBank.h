#pragma once
// Every clip the game plays, made by the synthesiser from the descriptions
// in assets/sounds/*.txt. Each file's name is the folder of its sounds
// ("Effects.txt" holds "Effects/Hammer"); two files are special:
// Characters.txt describes one voice per driver, which says
// "Characters/<D>/<D>Cheer", "...Hit", "...Use" and sounds its "...Horn",
// and Music.txt holds the looping tunes. Clips are made on first use; a
// tune is made as it plays (see MusicStream).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/sound/Music.h"
#include "content/sound/MusicLevels.h"
#include "content/sound/SoundRecipe.h"
#include "content/sound/Voice.h"

namespace wk {
class AudioClip;
class Engine;
class Resources;
}  // namespace wk

namespace wk::content {

class SoundBank {
public:
    // Reads every *.txt of `folder`. A file or a sound that cannot be read
    // is logged as an error naming the file (and line or key) and left out.
    static SoundBank ReadFolder(const std::string& folder);
    // Reads one file's text as if it were `fileName` (tests).
    void ReadText(const std::string& fileName, const std::string& text);

    // "Interface/Select", ..., "Characters/Rhino/RhinoCheer", ..., "MenuMusic".
    std::vector<std::string> Names() const;
    bool Has(const std::string& name) const { return entries_.count(name) > 0; }
    bool IsMusic(const std::string& name) const;
    // "Audio/SFX/" + name + "_SFX" or "Audio/Music/" + name + "_MSC".
    std::string ResourcePath(const std::string& name) const;
    // The clip's own name: the last component of the path ("Select_SFX").
    std::string ClipName(const std::string& name) const;

    // Keeps the music's levels on disk between runs.
    void UseCache(MusicLevelsCache cache) { cache_ = std::move(cache); }
    // Measures into `into` the levels of every tune it does not hold yet
    // (the build's bake); false, with `message`, when one cannot be written.
    bool BakeMusicLevels(const MusicLevelsCache& into, std::string* message) const;

    // Synthesises the clip, or for a tune the stream that makes it; nullptr
    // for an unknown name.
    std::shared_ptr<AudioClip> Make(const std::string& name) const;
    // Registers every clip under its resource path, and under the "Shared"
    // bundle's audio folder, to be made on first load.
    void Register(Resources& resources) const;

private:
    enum class Type { Layers, Speech, Voice, Horn, Music };
    struct Entry {
        Type type = Type::Layers;
        SoundRecipe recipe;
        VoiceTone tone;
        Utterance words;
        MusicRecipe music;
        float level = -18;
        uint64_t cacheKey = 0;  // of the description's file and name
    };
    std::shared_ptr<AudioClip> Synthesise(const Entry& e) const;
    void ReadVoices(const std::string& file, const game::Dict& sets);
    void ReadMusicFile(const std::string& file, const std::string& text, const game::Dict& sets);
    void ReadEffects(const std::string& file, const std::string& folder, const game::Dict& sets);

    std::map<std::string, std::shared_ptr<const Entry>> entries_;
    MusicLevelsCache cache_;
};

// The game's bank, read once from assets/sounds and registered with the
// engine's resources.
const SoundBank& GameSoundBank();
void RegisterSoundBank(Engine& engine);

}  // namespace wk::content
