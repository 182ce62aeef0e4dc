/*
 * Turns the text of a track file into a checked TrackSpec. TextLoader fills a dictionary, and a
 * Reader takes typed values out of it, testing them as they are copied into the spec. The first
 * fault throws a TrackError, so a caller gets either a complete spec or none. LoadTrackSpec adds
 * the file reading in front of ParseTrackSpec and turns read failures into the same exception
 * type.
 */
#include "content/tracks/TrackSpec.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "content/GameContent.h"
#include "game/data/KeyRules.h"
#include "game/data/TextLoader.h"

namespace wk::content {

using game::DicEntry;
using game::DicEntryPtr;
using game::Dict;

namespace {

// Typed access to the parsed dictionaries, with every failure reported under the file's name. It
// keeps only a reference to the text, so the string passed in must outlive the Reader.
class Reader {
public:
    Reader(const std::string& aFile, const std::string& aText) : pFile(aFile), pText(aText) {}

    // Being noreturn lets Number and ParseTheme end on a call to it without returning a value.
    [[noreturn]] void Fail(const std::string& aWhat) const { throw TrackError(pFile + ": " + aWhat); }
    // "<file> line <n>: key <a/b>: <what>", the line where the key is written.
    [[noreturn]] void FailAt(const std::vector<std::string>& aPath, const std::string& aWhat) const {
        // The text is searched for the key only once something has failed. A result of 0 or less
        // leaves the line number out of the message.
        const int line = game::LineOfKey(pText, aPath);
        std::string key;
        // The path {"Path", "C01"} becomes "Path/C01".
        for (const std::string& p : aPath) key += (key.empty() ? "" : "/") + p;
        throw TrackError(pFile + (line > 0 ? " line " + std::to_string(line) : std::string()) + ": key " + key + ": " +
                         aWhat);
    }
    // aValue when it lies in [aMin, aMax]; otherwise fails naming the key.
    float InRange(float aValue, float aMin, float aMax, const std::vector<std::string>& aPath,
                  const std::string& aWhat) const {
        // Written as a negated test so that NaN fails too: every comparison with NaN is false.
        if (!(aValue >= aMin && aValue <= aMax))
            FailAt(aPath, aWhat + " " + Short(aValue) + " is outside " + Short(aMin) + " to " + Short(aMax));
        return aValue;
    }

    const DicEntry& Need(const Dict& aDict, const std::string& aKey, const std::string& aWhere) const {
        // An absent key and a key holding a null entry both count as missing. The returned
        // reference points at the dictionary's entry, so the dictionary must stay alive while it
        // is used.
        const DicEntryPtr* e = aDict.Find(aKey);
        if (!e || !*e) Fail("missing " + aKey + (aWhere.empty() ? "" : " in " + aWhere));
        return **e;
    }
    float Number(const DicEntry& anEntry, const std::string& aWhat) const {
        if (anEntry.type == DicEntry::EntryType::FLOAT) return anEntry._f;
        if (anEntry.type == DicEntry::EntryType::INT) return static_cast<float>(anEntry._i);
        Fail(aWhat + " is not a number");
    }
    float Number(const Dict& aDict, const std::string& aKey, const std::string& aWhere) const {
        return Number(Need(aDict, aKey, aWhere), aKey + (aWhere.empty() ? "" : " in " + aWhere));
    }
    // The default stands in only for an absent key; a key that is present with a value of the
    // wrong type still fails.
    float Optional(const Dict& aDict, const std::string& aKey, float aDefault, const std::string& aWhere) const {
        return aDict.Contains(aKey) ? Number(aDict, aKey, aWhere) : aDefault;
    }
    const Dict& SubDict(const Dict& aDict, const std::string& aKey) const {
        const DicEntry& e = Need(aDict, aKey, "");
        if (e.type != DicEntry::EntryType::DICT) Fail(aKey + " must be a set or [#key:value] dictionary");
        return *e._d;
    }
    // The length must match exactly, so callers may index the result up to aCount - 1 without
    // checking.
    std::vector<float> Numbers(const DicEntry& anEntry, const std::string& aWhat, size_t aCount) const {
        if (anEntry.type != DicEntry::EntryType::LIST || anEntry._l->size() != aCount)
            Fail(aWhat + " must be a list of " + std::to_string(aCount) + " numbers");
        std::vector<float> out;
        for (const DicEntryPtr& v : *anEntry._l) out.push_back(Number(*v, aWhat));
        return out;
    }
    Color Rgb(const Dict& aDict, const std::string& aKey) const {
        std::vector<float> c = Numbers(Need(aDict, aKey, ""), aKey, 3);
        for (float v : c)
            if (v < 0 || v > 255) Fail(aKey + " channels must lie between 0 and 255");
        // The casts drop fractions, so a channel of 127.9 becomes 127.
        return Color::Bytes(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
    }

private:
    static std::string Short(float aValue) {
        char buffer[32];
        // %g keeps six significant digits and drops trailing zeros: 0.05f prints as 0.05, and 1e6f
        // as 1e+06.
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(aValue));
        return buffer;
    }
    std::string pFile;
    const std::string& pText;
};

// How far a track may reach from its centre, and up or down, in metres.
constexpr float kMaxExtent = 4000;
constexpr float kMaxHeight = 300;

// Maps the feature names of the data file, without their trailing number, to kinds. The map is
// built once and returned by reference, so the iterators of separate calls can be compared.
const std::map<std::string, TrackFeature::Kind>& FeatureKinds() {
    using K = TrackFeature::Kind;
    static const std::map<std::string, K> kinds = {
        {"Items", K::Items},   {"Star", K::Star},     {"Turbo", K::Turbo},   {"Puddle", K::Puddle},
        {"Hazard", K::Hazard}, {"Vent", K::Vent},     {"Jump", K::Jump},     {"Bridge", K::Bridge},
        {"Tunnel", K::Tunnel}, {"Dynamic", K::Dynamic}, {"Stand", K::Stand}};
    return kinds;
}

// Compares against ThemeName, so the spelling accepted here is the one printed there, case
// included. A new theme must also join this list and the message below.
Theme ParseTheme(const Reader& aReader, const std::string& aText) {
    for (Theme t : {Theme::Western, Theme::City, Theme::Farm, Theme::Jurassic})
        if (aText == ThemeName(t)) return t;
    aReader.Fail("unknown Theme " + aText + " (Western, City, Farm or Jurassic)");
}

}  // namespace

const char* ThemeName(Theme aTheme) {
    switch (aTheme) {
        case Theme::Western: return "Western";
        case Theme::City: return "City";
        case Theme::Farm: return "Farm";
        case Theme::Jurassic: return "Jurassic";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

// The pointers lead into this spec's own features vector, in its order. They dangle once the spec
// is destroyed or the vector reallocates.
std::vector<const TrackFeature*> TrackSpec::Features(TrackFeature::Kind aKind) const {
    std::vector<const TrackFeature*> out;
    for (const TrackFeature& f : features)
        if (f.kind == aKind) out.push_back(&f);
    return out;
}

TrackSpec ParseTrackSpec(const std::string& aName, const std::string& aFile, const std::string& aText) {
    Reader r(aFile, aText);
    Dict root;
    try {
        game::TextLoader::LoadText(aText, root);
    } catch (const game::DataError& e) {
        // The loader keeps the line number itself, so it is asked for here, before any other text
        // is loaded.
        r.Fail(std::string("line ") + std::to_string(game::TextLoader::CurrentLine()) + ": " + e.what());
    }

    TrackSpec spec;
    spec.name = aName;
    spec.file = aFile;
    const DicEntry& theme = r.Need(root, "Theme", "");
    if (theme.type != DicEntry::EntryType::STRING) r.Fail("Theme must be a name");
    spec.theme = ParseTheme(r, theme._s);
    spec.sun = r.Rgb(root, "Sun");
    spec.ambient = r.Rgb(root, "Ambient");
    spec.fog = r.Rgb(root, "Fog");
    spec.fogDensity = r.InRange(r.Number(root, "FogDensity", ""), 0, 0.05f, {"FogDensity"}, "fog density");
    spec.verge = r.InRange(r.Optional(root, "Verge", 4, ""), 1, 12, {"Verge"}, "verge");
    // Up to 1e6 a float holds every whole number exactly, so the seed survives the trip through
    // float; a fraction is cut off.
    spec.seed = static_cast<int>(r.InRange(r.Optional(root, "Seed", 1, ""), 0, 1e6f, {"Seed"}, "seed"));

    for (const auto& [key, entry] : r.SubDict(root, "Path")) {
        std::vector<float> v = r.Numbers(*entry, "Path point " + key + " [x, z, height, width]", 4);
        const std::vector<std::string> at{"Path", key};
        ControlPoint p;
        p.key = key;
        // The file lists x, z, height, width, while the position is x, height, z, hence the
        // swapped indices. [100, -50, 3, 14] gives position (100, 3, -50) and width 14.
        p.position = {r.InRange(v[0], -kMaxExtent, kMaxExtent, at, "x"),
                      r.InRange(v[2], -kMaxHeight, kMaxHeight, at, "height"),
                      r.InRange(v[1], -kMaxExtent, kMaxExtent, at, "z")};
        p.width = r.InRange(v[3], 8, 40, at, "road width");
        spec.path.push_back(p);
    }
    if (spec.path.size() < 4) r.Fail("Path needs at least 4 points, has " + std::to_string(spec.path.size()));

    const Dict& grid = r.SubDict(root, "Grid");
    // The wide range only catches wild values; the checks below then insist on 8. A count of 70
    // fails here with the line of the Grid key, while 6 or 12 gets its own message further down.
    spec.grid.count = static_cast<int>(r.InRange(r.Number(grid, "Count", "Grid"), 0, 64, {"Grid"}, "Count"));
    spec.grid.behind = r.InRange(r.Number(grid, "Behind", "Grid"), 0, 200, {"Grid"}, "Behind");
    spec.grid.spacing = r.InRange(r.Number(grid, "Spacing", "Grid"), -50, 50, {"Grid"}, "Spacing");
    spec.grid.side = r.InRange(r.Number(grid, "Side", "Grid"), -40, 40, {"Grid"}, "Side");
    if (spec.grid.count < 8)
        r.Fail("Grid has " + std::to_string(spec.grid.count) + " start positions; a race needs 8");
    if (spec.grid.count > 8) r.Fail("Grid has " + std::to_string(spec.grid.count) + " start positions; a race has 8");
    // Together with the range above, this leaves 2 to 50.
    if (spec.grid.spacing < 2) r.Fail("Grid Spacing must be at least 2");

    // Features may be left out, which leaves the list empty.
    if (root.Contains("Features")) {
        for (const auto& [key, entry] : r.SubDict(root, "Features")) {
            // Trailing digits only keep the keys apart, so Turbo1 and Turbo12 are both Turbo. A
            // key made of digits alone shrinks to an empty name, which the map does not hold, and
            // is rejected.
            std::string kind = key;
            while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.pop_back();
            auto it = FeatureKinds().find(kind);
            if (it == FeatureKinds().end()) r.Fail("Features: unknown feature " + key);
            if (entry->type != DicEntry::EntryType::DICT) r.Fail("Features: " + key + " must be [#At:...]");
            const Dict& d = *entry->_d;
            TrackFeature f;
            f.key = key;
            f.kind = it->second;
            f.at = r.Number(d, "At", key);
            // Without To, the feature is a single point, with to equal to at.
            f.to = r.Optional(d, "To", f.at, key);
            f.side = r.Optional(d, "Side", 0, key);
            f.height = r.InRange(r.Optional(d, "Height", 0, key), -kMaxHeight, kMaxHeight, {"Features", key}, "Height");
            // The path is closed, so fraction 1 would be the start again and is excluded. A span
            // cannot run across the start either: At 0.95 with To 0.05 fails.
            if (f.at < 0 || f.at >= 1 || f.to < f.at || f.to >= 1)
                r.Fail("Features: " + key + " must lie between fractions 0 and 1 (At <= To)");
            // The road edges are at -1 and 1, so this lets a feature sit somewhat beyond them.
            if (f.side < -1.5f || f.side > 1.5f) r.Fail("Features: " + key + " Side must lie between -1.5 and 1.5");
            spec.features.push_back(f);
        }
    }
    return spec;
}

TrackSpec LoadTrackSpec(const std::string& aName) {
    std::string file = "tracks/" + aName + ".txt";
    std::string text;
    try {
        text = ReadAsset(file);
    } catch (const std::exception& e) {
        // Read failures are rethrown as TrackError, so callers have one type to catch.
        throw TrackError(e.what());
    }
    return ParseTrackSpec(aName, AssetsDir() + "/" + file, text);
}

}  // namespace wk::content
