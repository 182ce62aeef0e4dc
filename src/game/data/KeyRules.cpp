/*
 * Describes which keys the data texts must hold and checks a parsed dictionary against that. Each
 * rule gives a key path, a kind, a numeric range and optionally the kind of the contained
 * elements; GlobalsRules and SharedRules build the two tables. CheckRules walks the dictionary
 * along each path and passes the entry at its end to CheckEntry, which answers with a problem text
 * or an empty string. The first problem is thrown as a DataError, with LineOfKey searching the
 * source text for a line number to report.
 */
#include "game/data/KeyRules.h"

#include <cmath>
#include <functional>

namespace wk::game {

namespace {
using K = DicEntry::EntryType;
constexpr double kMaxInt = 2147483647.0;

KeyRule Plain(const char* aKey, K aKind) {
    KeyRule r;
    r.path = {aKey};
    r.kind = aKind;
    return r;
}
KeyRule Number(std::vector<std::string> aPath, K aKind, double aMin, double aMax) {
    KeyRule r;
    r.path = std::move(aPath);
    r.kind = aKind;
    r.min = aMin;
    r.max = aMax;
    return r;
}
// Setting element makes CheckEntry look into the list. For strings only the kind is compared, so
// the range plays no part.
KeyRule Strings(const char* aKey) {
    KeyRule r = Plain(aKey, K::LIST);
    r.element = K::STRING;
    return r;
}
// The range applies to each value in the dictionary, not to the number of entries.
KeyRule DictOf(const char* aKey, K anElement, double aMin, double aMax) {
    KeyRule r = Number({aKey}, K::DICT, aMin, aMax);
    r.element = anElement;
    return r;
}
KeyRule Set(const char* aKey) { return Plain(aKey, K::DICT); }

std::string Join(const std::vector<std::string>& aPath) {
    std::string out;
    for (const auto& p : aPath) out += (out.empty() ? "" : "/") + p;
    return out;
}

// std::to_string writes six decimals, so 0.001 arrives as "0.001000" and leaves as "0.001". The
// decimal point stops the stripping of zeros, which keeps 100 from shrinking to 1; the point
// itself is then dropped.
std::string Fmt(double aValue) {
    std::string s = std::to_string(aValue);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Returns an empty string when the entry passes. The kind is compared first, so the value fields
// can then be read directly.
std::string CheckNumber(const DicEntry& anEntry, K aKind, double aMin, double aMax) {
    if (anEntry.type != aKind)
        return std::string("must be ") + EntryTypeName(aKind) + ", is " + EntryTypeName(anEntry.type);
    if (aKind != K::INT && aKind != K::FLOAT) return "";
    const double v = aKind == K::INT ? static_cast<double>(anEntry._i) : static_cast<double>(anEntry._f);
    // The finite test is needed for NaN, which compares false against both bounds and would
    // otherwise pass. Both bounds are themselves allowed.
    if (!std::isfinite(v) || v < aMin || v > aMax)
        return "value " + (aKind == K::INT ? std::to_string(anEntry._i) : Fmt(v)) + " is outside " + Fmt(aMin) +
               " to " + Fmt(aMax);
    return "";
}
}  // namespace

// Built on the first call and kept for the whole run, so references and pointers into the table
// stay valid. CheckRules stops at the first failure, so the order here decides which problem is
// reported.
const std::vector<KeyRule>& GlobalsRules() {
    static const std::vector<KeyRule> rules = [] {
        std::vector<KeyRule> r;
        for (const char* k : {"Scene", "VersionNumber", "Branding", "Platform", "KartPlayerOne", "KartPlayerTwo", "Track",
                              "Difficulty"})
            r.push_back(Plain(k, K::STRING));
        for (const char* k : {"LoadUserData", "SFX", "Music", "HighDetails", "ClickLinks", "Splash", "Debug", "Cheats",
                              "UseAssetBundles", "HMD", "BuildAI", "AIActive", "EnableTwoPlayerButton", "SplitScreen",
                              "VerticalSplit"})
            r.push_back(Plain(k, K::BOOL));
        r.push_back(Strings("SaveList"));
        r.push_back(Number({"FullScreenWidth"}, K::INT, 1, 16384));
        r.push_back(Number({"FullScreenHeight"}, K::INT, 1, 16384));
        r.push_back(Number({"TargetFrameRate"}, K::INT, -1, 1000));
        r.push_back(Number({"Stars"}, K::INT, 0, kMaxInt));
        r.push_back(Number({"NumPlays"}, K::INT, 0, kMaxInt));
        for (const char* k : {"UnlockedCharacters", "UnlockedTracks", "FinishedFirstTracks", "SetTrackRecords",
                              "NewTracks", "NewCharacters", "WonTracks"})
            r.push_back(Strings(k));
        // Since CheckEntry rejects an empty dictionary for rules with an element kind, these three
        // must each hold at least one entry.
        r.push_back(DictOf("TrackRecords", K::FLOAT, 0.001, 1e6));
        r.push_back(DictOf("TrackFinishPositions", K::INT, 1, 99));
        r.push_back(DictOf("MedalProgression", K::INT, 0, kMaxInt));
        KeyRule basePath = Plain("BasePath", K::STRING);
        // The key may be absent, but when it is present it must still be a STRING.
        basePath.required = false;
        r.push_back(basePath);
        return r;
    }();
    return rules;
}

// A "*" in a path stands for every key at that level. The plain rules come first, so a missing or
// wrongly typed top-level dictionary is reported before the rules that descend into it.
const std::vector<KeyRule>& SharedRules() {
    static const std::vector<KeyRule> rules = [] {
        std::vector<KeyRule> r;
        for (const char* k : {"Player", "Input", "Medals", "CharacterUnlockStars", "SoundSet", "Tracks"})
            r.push_back(Set(k));
        r.push_back(Number({"Medals", "*", "Data"}, K::INT, 1, kMaxInt));
        r.push_back(Number({"CharacterUnlockStars", "*"}, K::INT, 0, kMaxInt));
        for (const char* k : {"Volume", "Spread"}) {
            // The first letter tells the two names apart: Volume may be 0 to 4 and Spread 0 to
            // 360. Another name added to this loop would get the Spread range unless the test is
            // extended.
            KeyRule rule = Number({"SoundSet", "*", k}, K::FLOAT, 0, k[0] == 'V' ? 4.0 : 360.0);
            rule.required = false;
            r.push_back(rule);
        }
        for (const char* k : {"MinDistance", "MaxDistance"}) {
            KeyRule rule = Number({"SoundSet", "*", k}, K::FLOAT, 0.01, 1e5);
            // Besides letting the key be absent, this makes the walk skip a SoundSet entry that is
            // not a dictionary instead of failing on it.
            rule.required = false;
            r.push_back(rule);
        }
        return r;
    }();
    return rules;
}

// Finds only top-level rules and returns null for a key without one. The pointer refers into the
// static table, so the caller must not delete it.
const KeyRule* GlobalsRuleFor(const std::string& aKey) {
    for (const KeyRule& r : GlobalsRules())
        if (r.path.size() == 1 && r.path[0] == aKey) return &r;
    return nullptr;
}

// Without an element kind this is a single value check. With one, the container's kind is checked
// first and then its contents up to the first problem, so a TrackFinishPositions entry A of 100
// gives "entry A value 100 is outside 1 to 99". An empty list passes, unlike an empty dictionary.
std::string CheckEntry(const KeyRule& aRule, const DicEntry& anEntry) {
    if (!aRule.element) return CheckNumber(anEntry, aRule.kind, aRule.min, aRule.max);
    if (anEntry.type != aRule.kind)
        return std::string("must be ") + EntryTypeName(aRule.kind) + ", is " + EntryTypeName(anEntry.type);
    if (aRule.kind == K::LIST && anEntry._l) {
        for (size_t n = 0; n < anEntry._l->size(); ++n) {
            const std::string p = CheckNumber(*(*anEntry._l)[n], *aRule.element, aRule.min, aRule.max);
            // List positions are reported counting from 1.
            if (!p.empty()) return "element " + std::to_string(n + 1) + " " + p;
        }
    } else if (aRule.kind == K::DICT && anEntry._d) {
        if (anEntry._d->Empty()) return "must hold at least one entry";
        for (const auto& [key, e] : *anEntry._d) {
            const std::string p = CheckNumber(*e, *aRule.element, aRule.min, aRule.max);
            if (!p.empty()) return "entry " + key + " " + p;
        }
    }
    return "";
}

// Scans downwards, looking for one path segment at a time. For the path A, B and the lines
// "A_Begin" and "  B 5", the first line matches A, the second matches B, and the result is 2. If
// later segments are not found, the line of the last one matched is returned; 0 means none
// matched.
int LineOfKey(const std::string& aText, const std::vector<std::string>& aPath) {
    size_t segment = 0;
    int line = 1, found = 0;
    for (size_t pos = 0; pos < aText.size() && segment < aPath.size(); ++line) {
        size_t end = aText.find('\n', pos);
        if (end == std::string::npos) end = aText.size();
        size_t start = aText.find_first_not_of(" \t", pos);
        // False for a blank line, where the first character that is not a space or tab is the line
        // break itself or lies beyond the text.
        if (start < end) {
            const std::string& want = aPath[segment];
            const bool named = aText.compare(start, want.size(), want) == 0 && start + want.size() < end;
            const char next = named ? aText[start + want.size()] : '\0';
            const bool opener = next == '_' && aText.compare(start + want.size(), 6, "_Begin") == 0;
            // The name must be followed by a space, a tab or "_Begin", so looking for Track does
            // not stop at a line starting with TrackRecords.
            if (named && (next == ' ' || next == '\t' || opener)) {
                found = line;
                ++segment;
            }
        }
        pos = end + 1;
    }
    return found;
}

// The text is used only to find line numbers; the checks run on the dictionary. Each rule's path
// must have at least one segment, since the walk reads the first without a check.
void CheckRules(const std::vector<KeyRule>& aRules, const Dict& aDict, const std::string& aText,
                const std::string& aName) {
    for (const KeyRule& rule : aRules) {
        std::vector<std::string> at;
        // A std::function, because the lambda has to call itself by name for the next level.
        std::function<void(const Dict&, size_t)> walk = [&](const Dict& d, size_t depth) {
            const std::string& key = rule.path[depth];
            auto visit = [&](const std::string& k, const DicEntry& e) {
                at.push_back(k);
                if (depth + 1 == rule.path.size()) {
                    const std::string problem = CheckEntry(rule, e);
                    if (!problem.empty()) {
                        const int line = LineOfKey(aText, at);
                        throw DataError(aName + (line > 0 ? " line " + std::to_string(line) : std::string()) +
                                        ": key " + Join(at) + ": " + problem);
                    }
                } else if (e.type == K::DICT && e._d) {
                    walk(*e._d, depth + 1);
                } else if (rule.required) {
                    const int line = LineOfKey(aText, at);
                    throw DataError(aName + (line > 0 ? " line " + std::to_string(line) : std::string()) + ": key " +
                                    Join(at) + ": must be a dictionary");
                }
                at.pop_back();
            };
            if (key == "*") {
                // An empty dictionary has nothing to visit here, so a rule with "*" passes on it
                // even when required.
                for (const auto& [k, e] : d) visit(k, *e);
            } else if (const DicEntryPtr* e = d.Find(key)) {
                visit(key, **e);
            } else if (rule.required) {
                at.push_back(key);
                // Reported without a line number, as the absent key has no line of its own.
                throw DataError(aName + ": key " + Join(at) + ": missing");
            }
        };
        walk(aDict, 0);
    }
}

}  // namespace wk::game
