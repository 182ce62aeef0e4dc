/*
 * Turns parsed sets of keys into checked layers and recipes. The typed getters of RecipeReader
 * share one rule: a missing key gives the fallback, and a value of the wrong type ends in Fail,
 * which throws with the file, sound and key. ReadLayer and ReadRecipe build on them, taking most
 * defaults from the fields of the struct being filled. Some values out of range are quietly
 * brought to the nearest limit, while those that make no sense or would ask for too much sound are
 * refused.
 */
#include "content/sound/SoundRecipe.h"

#include <algorithm>

namespace wk::content {

namespace {
// Applied to Length, Start and the span of the repeats each on its own, not to their sum.
constexpr float kMaxSeconds = 30;
using game::DataError;
using game::DicEntry;
using Kind = DicEntry::EntryType;

// Null when the key is missing. The entry still belongs to the set, so the pointer must not
// outlive it.
const DicEntry* Entry(const game::Dict& d, const std::string& key) {
    const game::DicEntryPtr* e = d.Find(key);
    return e ? e->get() : nullptr;
}
}  // namespace

// Does not return, and the callers count on that: they go on to use the value without another
// check. A message reads "sounds/Effects.txt: sound Effects/Hammer: key Layer1/Length: must be
// above 0".
void RecipeReader::Fail(const std::string& key, const std::string& what) const {
    throw DataError(file_ + ": sound " + sound_ + ": key " + key + ": " + what);
}

// Takes whole numbers too, so both -18 and -18.0 can be written for a level.
float RecipeReader::Number(const game::Dict& d, const std::string& key, float fallback) const {
    const DicEntry* e = Entry(d, key);
    if (!e) return fallback;
    if (e->type == Kind::FLOAT) return e->f();
    if (e->type == Kind::INT) return static_cast<float>(e->i());
    Fail(key, std::string("expected a number, got ") + game::EntryTypeName(e->type));
}

// Stricter than Number: 2.0 is refused rather than rounded.
int RecipeReader::Integer(const game::Dict& d, const std::string& key, int fallback) const {
    const DicEntry* e = Entry(d, key);
    if (!e) return fallback;
    if (e->type != Kind::INT) Fail(key, std::string("expected an INT, got ") + game::EntryTypeName(e->type));
    return e->i();
}

bool RecipeReader::Boolean(const game::Dict& d, const std::string& key, bool fallback) const {
    const DicEntry* e = Entry(d, key);
    if (!e) return fallback;
    if (e->type != Kind::BOOL) Fail(key, std::string("expected true or false, got ") + game::EntryTypeName(e->type));
    return e->b();
}

std::string RecipeReader::Text(const game::Dict& d, const std::string& key, const std::string& fallback) const {
    const DicEntry* e = Entry(d, key);
    if (!e) return fallback;
    if (e->type != Kind::STRING) Fail(key, std::string("expected a word, got ") + game::EntryTypeName(e->type));
    return e->s();
}

// Takes a note's name or a number of hertz. Only a value from the set is checked; the fallback is
// returned as it is, so a caller may pass 0.
float RecipeReader::Frequency(const game::Dict& d, const std::string& key, float fallback) const {
    const DicEntry* e = Entry(d, key);
    if (!e) return fallback;
    if (e->type == Kind::STRING) {
        float hz = 0;
        if (!NoteFrequency(e->s(), hz)) Fail(key, "not a note: " + e->s());
        return hz;
    }
    // The key is known to be there, so the fallback plays no part; Number is called for its type
    // check.
    float hz = Number(d, key, fallback);
    if (hz <= 0) Fail(key, "a frequency must be above 0");
    return hz;
}

// Notes and plain numbers may be mixed in one list. A "." becomes 0 and keeps its place, so the
// entries after it do not move up. A missing key and an empty list both give an empty result.
std::vector<float> RecipeReader::Numbers(const game::Dict& d, const std::string& key) const {
    std::vector<float> out;
    const DicEntry* e = Entry(d, key);
    if (!e) return out;
    if (e->type != Kind::LIST) Fail(key, std::string("expected a list, got ") + game::EntryTypeName(e->type));
    for (const auto& item : *e->l()) {
        if (item->type == Kind::FLOAT) out.push_back(item->f());
        else if (item->type == Kind::INT) out.push_back(static_cast<float>(item->i()));
        else if (item->type == Kind::STRING && item->s() == ".") out.push_back(0);
        else if (float hz = 0; item->type == Kind::STRING && NoteFrequency(item->s(), hz)) out.push_back(hz);
        else Fail(key, "not a number or a note in the list");
    }
    return out;
}

std::vector<std::string> RecipeReader::Words(const game::Dict& d, const std::string& key) const {
    std::vector<std::string> out;
    const DicEntry* e = Entry(d, key);
    if (!e) return out;
    if (e->type != Kind::LIST) Fail(key, std::string("expected a list, got ") + game::EntryTypeName(e->type));
    for (const auto& item : *e->l()) {
        if (item->type != Kind::STRING) Fail(key, "expected words in the list");
        out.push_back(item->s());
    }
    return out;
}

// Null means only that the key is missing, as a wrong type throws; this lets a caller treat a
// table as optional.
game::DictPtr RecipeReader::Table(const game::Dict& d, const std::string& key) const {
    const DicEntry* e = Entry(d, key);
    if (!e) return nullptr;
    if (e->type != Kind::DICT) Fail(key, std::string("expected [#key:value, ...], got ") + game::EntryTypeName(e->type));
    return e->d();
}

// The word must match exactly, capitals included.
Wave RecipeReader::ReadWave(const std::string& text, const std::string& key) const {
    static const std::pair<const char*, Wave> kWaves[] = {{"Sine", Wave::Sine},   {"Triangle", Wave::Triangle},
                                                          {"Square", Wave::Square}, {"Saw", Wave::Saw},
                                                          {"Pulse", Wave::Pulse}, {"Noise", Wave::Noise}};
    for (const auto& [name, wave] : kWaves)
        if (text == name) return wave;
    Fail(key, "unknown wave " + text + " (Sine, Triangle, Square, Saw, Pulse, Noise)");
}

Layer RecipeReader::ReadLayer(const game::Dict& d, const std::string& key) const {
    // Every key read below must be in this list as well, or a set using it is refused. The check
    // turns a misspelt key into an error instead of a silent default.
    static const char* const kKeys[] = {
        "Wave",    "Width",  "Freq",         "Note",         "FreqEnd",  "NoteEnd",   "Glide",    "Notes",
        "Step",    "Legato", "Start",        "Length",       "Attack",   "Decay",     "Release",  "Gain",
        "Vibrato", "VibratoDepth", "Tremolo", "TremoloDepth", "ModRatio", "ModIndex",  "ModDecay", "Filter",
        "Cutoff",  "CutoffEnd", "Q",         "Drive",        "Detune",   "NoiseMix",  "Repeat",   "Every",
        "RepeatPitch", "RepeatGain"};
    for (const auto& [k, v] : d)
        if (std::find(std::begin(kKeys), std::end(kKeys), k) == std::end(kKeys)) Fail(key + "/" + k, "unknown key");
    auto at = [&](const char* k) { return key + "/" + k; };
    Layer l;
    l.wave = ReadWave(Text(d, "Wave", "Sine"), at("Wave"));
    l.width = Number(d, "Width", l.width);
    // Note wins over Freq, but Freq is read first as its fallback, so a bad Freq fails even beside
    // a good Note.
    l.freq = Frequency(d, "Note", Frequency(d, "Freq", l.freq));
    // 0 stands for no end frequency; a number given in the set cannot be mistaken for it, since
    // Frequency refuses 0.
    l.freqEnd = d.Contains("NoteEnd") ? Frequency(d, "NoteEnd", 0) : d.Contains("FreqEnd") ? Frequency(d, "FreqEnd", 0) : 0;
    l.glide = Number(d, "Glide", 0);
    l.notes = Numbers(d, "Notes");
    l.step = Number(d, "Step", l.step);
    l.legato = std::clamp(Number(d, "Legato", l.legato), 0.05f, 1.0f);
    l.start = std::max(0.0f, Number(d, "Start", 0));
    // Needs the notes and step read first: 8 notes with a step of 0.125 last 1 second unless
    // Length says otherwise.
    l.length = Number(d, "Length", l.notes.empty() ? l.length : l.step * static_cast<float>(l.notes.size()));
    if (l.length <= 0) Fail(at("Length"), "must be above 0");
    // Bounds that keep a slip of the pen from asking for hours of sound.
    if (l.length > kMaxSeconds) Fail(at("Length"), "at most 30 seconds");
    if (l.start > kMaxSeconds) Fail(at("Start"), "at most 30 seconds");
    if (l.notes.size() > 512) Fail(at("Notes"), "at most 512 notes");
    // Matters when Length is given; without it, a step of 0 has already failed as a length of 0.
    if (!l.notes.empty() && l.step <= 0) Fail(at("Step"), "must be above 0");
    // Attack and release are kept above zero, while decay may be 0.
    l.attack = std::max(0.0005f, Number(d, "Attack", l.attack));
    l.decay = std::max(0.0f, Number(d, "Decay", 0));
    l.release = std::max(0.001f, Number(d, "Release", l.release));
    l.gain = Number(d, "Gain", 0);
    l.vibrato = Number(d, "Vibrato", 0);
    l.vibratoDepth = Number(d, "VibratoDepth", 0);
    l.tremolo = Number(d, "Tremolo", 0);
    l.tremoloDepth = std::clamp(Number(d, "TremoloDepth", 0), 0.0f, 1.0f);
    l.modRatio = Number(d, "ModRatio", 0);
    l.modIndex = Number(d, "ModIndex", 0);
    l.modDecay = Number(d, "ModDecay", 0);
    const std::string filter = Text(d, "Filter", "None");
    if (filter == "None") l.filter = FilterMode::None;
    else if (filter == "Lowpass") l.filter = FilterMode::Lowpass;
    else if (filter == "Highpass") l.filter = FilterMode::Highpass;
    else if (filter == "Bandpass") l.filter = FilterMode::Bandpass;
    else Fail(at("Filter"), "unknown filter " + filter + " (None, Lowpass, Highpass, Bandpass)");
    l.cutoff = Frequency(d, "Cutoff", l.cutoff);
    // 0 when the key is missing, as with freqEnd; it does not fall back to the cutoff.
    l.cutoffEnd = d.Contains("CutoffEnd") ? Frequency(d, "CutoffEnd", l.cutoff) : 0;
    l.q = std::max(0.5f, Number(d, "Q", l.q));
    l.drive = std::clamp(Number(d, "Drive", 0), 0.0f, 1.0f);
    l.detune = Number(d, "Detune", 0);
    l.noiseMix = std::clamp(Number(d, "NoiseMix", 0), 0.0f, 1.0f);
    // At least 1, so the count of gaps between repeats below cannot be negative.
    l.repeat = std::max(1, Integer(d, "Repeat", 1));
    // By default each repeat starts one length after the one before.
    l.every = Number(d, "Every", l.length);
    if (l.repeat > 256) Fail(at("Repeat"), "at most 256 repeats");
    // The time from the first start to the last: 5 repeats every 2 seconds span 8. An Every of 0
    // is allowed.
    if (l.every < 0 || l.every * static_cast<float>(l.repeat - 1) > kMaxSeconds) Fail(at("Every"), "repeats must end within 30 seconds");
    l.repeatPitch = Number(d, "RepeatPitch", 0);
    l.repeatGain = Number(d, "RepeatGain", 0);
    return l;
}

SoundRecipe ReadRecipe(const std::string& file, const std::string& folder, const std::string& name,
                       const game::DictPtr& set) {
    SoundRecipe r;
    // The full name, which the bank also uses as its key and which appears in the error messages.
    r.name = folder.empty() ? name : folder + "/" + name;
    r.file = file;
    r.source = set;
    RecipeReader read(file, r.name);
    // Must come before the set is dereferenced on the next line.
    if (!set) read.Fail(name, "expected a set (" + name + "_Begin ... " + name + "_End)");
    const game::Dict& d = *set;
    r.kind = read.Text(d, "Kind", "Layers");
    if (r.kind != "Layers" && r.kind != "Speech") read.Fail("Kind", "unknown kind " + r.kind + " (Layers, Speech)");
    r.level = read.Number(d, "Level", r.level);
    // A peak above -1 is lowered to it: 0 becomes -1, while -3 stays.
    r.peak = std::min(-1.0f, read.Number(d, "Peak", r.peak));
    r.length = std::max(0.0f, read.Number(d, "Length", 0));
    if (r.length > kMaxSeconds) read.Fail("Length", "at most 30 seconds");
    r.loop = read.Boolean(d, "Loop", false);
    if (r.loop && r.length <= 0) read.Fail("Length", "a loop needs its Length");
    // At most about half the loop: a Length of 2 allows 1.001 seconds. The upper limit must not
    // fall below the lower one, which std::clamp requires, and the added 0.001 sees to that when
    // Length is 0.
    r.crossfade = std::clamp(read.Number(d, "Crossfade", r.crossfade), 0.001f, std::max(0.001f, r.length * 0.5f + 0.001f));
    r.echo = std::clamp(read.Number(d, "Echo", 0), 0.0f, 2.0f);
    // Held below 1 so that each repeat of the echo is quieter than the last.
    r.echoFeedback = std::clamp(read.Number(d, "EchoFeedback", r.echoFeedback), 0.0f, 0.9f);
    r.echoMix = std::clamp(read.Number(d, "EchoMix", r.echoMix), 0.0f, 1.0f);
    r.pitch = read.Number(d, "Pitch", 1);
    if (r.pitch <= 0) read.Fail("Pitch", "must be above 0");
    // A negative seed wraps round: -1 becomes 4294967295.
    r.seed = static_cast<uint32_t>(read.Integer(d, "Seed", 1));
    for (const auto& [key, entry] : d) {
        // Any key that begins with "Layer" counts, whatever follows, and the layers are kept in
        // the order the set gives them. Other unknown keys are not refused here, as a Speech set
        // also carries keys that the bank reads for itself.
        if (key.rfind("Layer", 0) != 0) continue;
        game::DictPtr layer = read.Table(d, key);
        r.layers.push_back(read.ReadLayer(*layer, key));
    }
    // A Speech sound may do without layers, since its words already make sound.
    if (r.kind == "Layers" && r.layers.empty()) read.Fail("Layer1", "a sound needs at least one layer");
    return r;
}

}  // namespace wk::content
