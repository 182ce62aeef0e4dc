/*
 * Reads the sound descriptions into entries by name and makes clips from them on demand.
 * ReadFolder passes each text to ReadText, which picks a reader by the file's name; Make then
 * looks an entry up and either wraps a tune in a stream or synthesises the samples at once. The
 * cache has to be set before a tune is made, because each stream is given it at construction.
 * Register hands out functions that point back at the bank, so a registered bank must neither move
 * nor die while the resources can still call them.
 */
#include "content/sound/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/GameContent.h"
#include "content/sound/MusicStream.h"
#include "content/sound/Synth.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/Data.h"

namespace wk::content {

namespace {
std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// Clamps before scaling, so that loud samples stop at 32767 or -32767 instead of overflowing 16
// bits; 0.5 becomes 16384.
std::shared_ptr<AudioClip> ToClip(const std::vector<float>& samples, int channels) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return std::make_shared<AudioClip>(std::move(pcm), channels, kSampleRate);
}

Utterance Say(std::vector<Syllable> syllables, float gap, float growl = -1) {
    Utterance u;
    u.syllables = std::move(syllables);
    u.gap = gap;
    u.growl = growl;
    return u;
}

// What every voice says unless its set words it otherwise.
const Utterance& DefaultWords(const std::string& clip) {
    static const Utterance kCheer = Say({{"e", 1.0f, 1.3f, 0.16f, 0.2f}, {"a", 1.45f, 1.15f, 0.32f, 0}}, 0.03f);
    static const Utterance kHit = Say({{"o", 1.35f, 1.1f, 0.09f, 0.5f}, {"u", 1.0f, 0.7f, 0.22f, 0}}, 0.0f);
    static const Utterance kUse = Say({{"a", 1.0f, 1.2f, 0.17f, 0.35f}}, 0.0f);
    // Any name but Cheer and Hit gets the words of Use. The references stay valid, as the
    // utterances are static.
    return clip == "Cheer" ? kCheer : clip == "Hit" ? kHit : kUse;
}

// Each word is both the key in the driver's set and the end of the clip's name.
const char* const kVoiceClips[] = {"Cheer", "Hit", "Use"};
}  // namespace

// Errors in the text as a whole pass to the caller; the readers below catch those of a single
// sound.
void SoundBank::ReadText(const std::string& fileName, const std::string& text) {
    game::Dict sets;
    game::LoadNamedText(text, sets, fileName);
    const std::string stem = Stem(fileName);
    if (stem == "Characters") ReadVoices(fileName, sets);
    else if (stem == "Music") ReadMusicFile(fileName, text, sets);
    else ReadEffects(fileName, stem, sets);
}

void SoundBank::ReadEffects(const std::string& file, const std::string& folder, const game::Dict& sets) {
    for (const auto& [name, entry] : sets) {
        // Caught for each sound, so a faulty one is logged and the rest of the file is still read.
        try {
            auto e = std::make_shared<Entry>();
            if (entry->type != game::DicEntry::EntryType::DICT)
                RecipeReader(file, folder + "/" + name).Fail(name, "expected a set (" + name + "_Begin ... " + name + "_End)");
            e->recipe = ReadRecipe(file, folder, name, entry->d());
            e->level = e->recipe.level;
            // The tone and words stand in the same set as the recipe, so they are read from it a
            // second time.
            if (e->recipe.kind == "Speech") {
                e->type = Type::Speech;
                RecipeReader read(file, e->recipe.name);
                e->tone = ReadVoiceTone(read, *entry->d());
                e->words = ReadUtterance(read, *entry->d(), "Say", DefaultWords("Cheer"));
            }
            // Reached only when everything has been read. An entry already under this name is
            // replaced.
            entries_[e->recipe.name] = e;
        } catch (const game::DataError& err) {
            Log::Error(err.what());
        }
    }
}

void SoundBank::ReadVoices(const std::string& file, const game::Dict& sets) {
    for (const auto& [driver, entry] : sets) {
        // A prefix, not a whole name: for the driver Rhino, "Characters/Rhino/Rhino" + "Cheer".
        const std::string folder = "Characters/" + driver + "/" + driver;
        try {
            RecipeReader read(file, driver);
            if (entry->type != game::DicEntry::EntryType::DICT)
                read.Fail(driver, "expected a set (" + driver + "_Begin ... " + driver + "_End)");
            const game::Dict& d = *entry->d();
            const VoiceTone tone = ReadVoiceTone(read, d);
            const float level = read.Number(d, "Level", -18);
            std::vector<std::shared_ptr<Entry>> made;  // kept only when the whole driver reads
            for (const char* clip : kVoiceClips) {
                auto e = std::make_shared<Entry>();
                e->type = Type::Voice;
                e->tone = tone;
                e->words = ReadUtterance(read, d, clip, DefaultWords(clip));
                e->level = level;
                e->recipe.name = folder + clip;
                // Voices have no Seed key; 24 bits of the name's hash serve, so the clips of one
                // driver as a rule get different seeds.
                e->recipe.seed = static_cast<uint32_t>(std::hash<std::string>{}(e->recipe.name) & 0xffffff);
                made.push_back(e);
            }
            auto horn = std::make_shared<Entry>();
            horn->type = Type::Horn;
            horn->recipe.name = folder + "Horn";
            horn->recipe.file = file;
            // Each of the three is optional, as Table gives null for a missing key, but at least
            // one must be there.
            for (const char* key : {"Horn", "Horn2", "Horn3"})
                if (game::DictPtr layer = read.Table(d, key)) horn->recipe.layers.push_back(read.ReadLayer(*layer, key));
            if (horn->recipe.layers.empty()) read.Fail("Horn", "every driver needs a horn [#Wave:..., #Notes:[...]]");
            horn->level = read.Number(d, "HornLevel", -19);
            made.push_back(horn);
            // Nothing above has touched entries_, so a driver with a faulty horn doesn't leave its
            // voices behind.
            for (const auto& e : made) entries_[e->recipe.name] = e;
        } catch (const game::DataError& err) {
            Log::Error(err.what());
        }
    }
}

void SoundBank::ReadMusicFile(const std::string& file, const std::string& text, const game::Dict& sets) {
    for (const auto& [name, entry] : sets) {
        try {
            auto e = std::make_shared<Entry>();
            e->type = Type::Music;
            e->music = ReadMusic(file, name, entry->type == game::DicEntry::EntryType::DICT ? entry->d() : nullptr);
            e->level = e->music.level;
            // Made from the whole file's text, so an edit anywhere in it leads to new keys for all
            // its tunes; the name tells apart tunes of the same file.
            e->cacheKey = MusicLevelsCache::KeyOf(text + "\n" + name);
            // Tunes go by their bare name, without the folder that effects and voices have.
            entries_[name] = e;
        } catch (const game::DataError& err) {
            Log::Error(err.what());
        }
    }
}

SoundBank SoundBank::ReadFolder(const std::string& folder) {
    SoundBank bank;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields no files rather than an exception, and
    // the bank comes back empty.
    for (const auto& f : std::filesystem::directory_iterator(folder, ec))
        if (f.path().extension() == ".txt") files.push_back(f.path());
    if (ec) Log::Error("Sounds: cannot read the folder " + folder + ": " + ec.message());
    // A directory is listed in no set order. Sorting settles which file is read last and so wins
    // when two define the same name.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // Binary keeps the line ends as they are, so the cache keys are made from the file's own
        // bytes.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            bank.ReadText("sounds/" + path.filename().string(), text.str());
        } catch (const game::DataError& err) {
            Log::Error(err.what());
        }
    }
    return bank;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : entries_) out.push_back(name);
    return out;
}

// False for an unknown name too, which therefore gets the paths and suffix of an effect.
bool SoundBank::IsMusic(const std::string& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second->type == Type::Music;
}

std::string SoundBank::ResourcePath(const std::string& name) const {
    return IsMusic(name) ? "Audio/Music/" + name + "_MSC" : "Audio/SFX/" + name + "_SFX";
}

std::string SoundBank::ClipName(const std::string& name) const {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "MenuMusic" is kept whole.
    return name.substr(name.rfind('/') + 1) + (IsMusic(name) ? "_MSC" : "_SFX");
}

// Makes a new clip at each call; sharing one is left to Register.
std::shared_ptr<AudioClip> SoundBank::Make(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    const std::shared_ptr<const Entry> e = it->second;
    std::shared_ptr<AudioClip> clip;
    if (e->type == Type::Music) {
        auto stream = std::make_shared<MusicStream>(e->music, cache_, name, e->cacheKey);
        clip = std::make_shared<AudioClip>(stream, stream->SampleCount(), 2, kSampleRate);
    } else {
        clip = Synthesise(*e);
    }
    clip->name = ClipName(name);
    return clip;
}

std::shared_ptr<AudioClip> SoundBank::Synthesise(const Entry& e) const {
    std::vector<float> samples;
    switch (e.type) {
        case Type::Layers:
        case Type::Horn:
            samples = RenderLayers(e.recipe);
            break;
        case Type::Speech:
            samples = RenderUtterance(e.tone, e.words, e.recipe.seed);
            // The layers are added over the speech from its first sample.
            for (const Layer& l : e.recipe.layers) AddLayer(l, e.recipe.pitch, e.recipe.seed, 0, 1, 0, samples);
            break;
        case Type::Voice:
            samples = RenderUtterance(e.tone, e.words, e.recipe.seed);
            break;
        case Type::Music:
            return nullptr;  // streamed (Make)
    }
    const SoundRecipe& r = e.recipe;
    // The order matters: the echo's tail must be there before the loop is closed, and the offset
    // gone before level and peak are set. Voices and horns fill in few recipe fields, so the rest
    // of these settings are the recipe's defaults.
    AddEcho(samples, 1, r.echo, r.echoFeedback, r.echoMix);
    if (r.loop) CloseLoop(samples, 1, r.length, r.crossfade);
    RemoveDc(samples, 1, r.loop);
    // Takes the entry's level, not the recipe's, because voices and horns set only the former.
    Finish(samples, 1, e.level, r.peak);
    return ToClip(samples, 1);
}

bool SoundBank::BakeMusicLevels(const MusicLevelsCache& into, std::string* message) const {
    for (const auto& [name, e] : entries_) {
        // Tunes already held are passed over, so a bake that stopped at a failed write can be run
        // again without measuring the earlier ones anew.
        if (e->type != Type::Music || into.Load(name, e->cacheKey)) continue;
        if (!into.Store(name, e->cacheKey, MeasureMusic(e->music))) {
            if (message) *message = "cannot write " + into.PathOf(name, e->cacheKey);
            return false;
        }
    }
    return true;
}

void SoundBank::Register(Resources& resources) const {
    for (const auto& [name, e] : entries_) {
        // Both paths share one clip, made on the first load of either.
        auto made = std::make_shared<std::shared_ptr<Asset>>();
        // The name is copied, but the bank is held by a plain pointer. The slot is shared by both
        // registrations and keeps the clip alive once it is made.
        auto make = [this, n = name, made]() -> std::shared_ptr<Asset> {
            if (!*made) *made = Make(n);
            return *made;
        };
        resources.RegisterAsset(ResourcePath(name), AssetKind::AudioClip, make);
        // The same clip through the "Shared" bundle: Audio/ + name + suffix.
        const std::string suffix = IsMusic(name) ? "_MSC" : "_SFX";
        // This path has no SFX or Music folder: "Effects/Hammer" becomes
        // "BundleAssets/Shared/Audio/Effects/Hammer_SFX".
        resources.RegisterAsset("BundleAssets/Shared/Audio/" + name + suffix, AssetKind::AudioClip, make);
    }
}

const SoundBank& GameSoundBank() {
    // Built at the first call and kept to the program's end, which gives the registered functions
    // a fixed bank to point at. The cache is set before anyone sees it.
    static const SoundBank bank = [] {
        SoundBank b = SoundBank::ReadFolder(AssetsDir() + "/sounds");
        b.UseCache(MusicLevelsCache(MusicLevelsCache::DefaultFolder(), MusicLevelsCache::BakedFolder(BakedDir())));
        return b;
    }();
    return bank;
}

void RegisterSoundBank(Engine& engine) { GameSoundBank().Register(engine.resources()); }

}  // namespace wk::content
