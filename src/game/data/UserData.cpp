/*
 * Stores the player's progress as one text and brings it back. Save gathers the game's values into
 * the globals dictionary and writes its text under one key. Load works the other way: it parses
 * the text into a scratch dictionary, compares versions, checks entries one by one and copies
 * those that pass into the globals, then on to Data. The globals must hold their defaults before
 * Load runs, because a refused or absent entry simply leaves what is there. A text that is not
 * restored whole goes through KeepCopy before a later save can replace it.
 */
#include "game/data/UserData.h"

#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeptCopies.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/Data.h"
#include "game/data/KeyRules.h"
#include "game/data/TextLoader.h"

namespace wk::game {

std::unique_ptr<SettingsStore> UserData::pStore;

// Creates the store on first use, so a folder set earlier through UseStoreFolder is the one used.
// Setting a folder later replaces the object, and a reference obtained here before that must not
// be used again.
SettingsStore& UserData::Store() {
    if (!pStore) pStore = std::make_unique<SettingsStore>(kStoreSpace);
    return *pStore;
}

void UserData::UseStoreFolder(const std::string& aFolder) { pStore = std::make_unique<SettingsStore>(kStoreSpace, aFolder); }

void UserData::Save() {
    // The text is built from the globals, so they are refreshed first. If SaveText throws,
    // SetString is not reached and the previous text stays stored.
    Data::CopyFromDataToGlobals();
    std::string text = TextLoader::SaveText(Data::GetGlobals());
    Log::Message("Saved string:\n" + text);
    Store().SetString(kSaveKey, text);
}

namespace {
// The numbers of a dotted version ("1.0.2"), or nothing when it is not one.
std::optional<std::vector<long>> VersionParts(const std::string& aVersion) {
    std::vector<long> parts;
    std::stringstream in(aVersion);
    std::string part;
    while (std::getline(in, part, '.')) {
        // At most nine digits fit even a 32-bit long, so stol cannot overflow. An empty part, as
        // in "1..2", or a sign makes the whole text not a version.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        parts.push_back(std::stol(part));
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

// Negative: aStored is older than aCurrent; 0: the same; positive: newer
// or not a version at all.
int CompareVersions(const std::string& aStored, const std::string& aCurrent) {
    auto stored = VersionParts(aStored), current = VersionParts(aCurrent);
    if (!stored || !current) return aStored == aCurrent ? 0 : 1;
    while (stored->size() < current->size()) stored->push_back(0);
    while (current->size() < stored->size()) current->push_back(0);
    // Parts compare as numbers: "1.2" is older than "1.10", which a comparison of characters would
    // reverse. The zero padding makes "1.0" equal to "1.0.0".
    return *stored < *current ? -1 : *stored == *current ? 0 : 1;
}
}  // namespace

// Returns the path of the copy, or an empty string when none could be made; Load relies on this
// before deleting the old key.
std::string UserData::KeepCopy(const std::string& aText, const std::string& aWhy) {
    const std::string path = KeptCopies::Keep(Store().Path(), kKeptLabel, aText);
    if (path.empty())
        Log::Error("Loading: the stored progress (" + aWhy + ") could not be kept aside beside " + Store().Path());
    else
        Log::Warning("Loading: the stored progress (" + aWhy + ") is kept as " + path);
    return path;
}

void UserData::Load() {
    // Stores of earlier builds kept a damaged text under a key of its own.
    if (auto old = Store().GetString(kDamagedKey)) {
        // The key goes only once its text has a file, so a failed copy is tried again at the next
        // load.
        if (!KeepCopy(*old, "damaged, kept by an earlier version").empty()) Store().DeleteKey(kDamagedKey);
    }
    std::string text = Store().GetString(kSaveKey, "");
    if (text.empty()) {
        Log::Message("Loading: failed.");
        Reset();
        return;
    }
    Log::Message(text.size() <= kMaxLoggedBytes ? "Loaded: \n" + text
                                                : "Loaded: " + std::to_string(text.size()) + " bytes");
    const std::string where = Store().Path();
    bool damaged = false;
    Dict loaded;
    // The trimming below works on this copy; KeepCopy still receives the text exactly as stored.
    std::string whole = text;
    if (whole.back() != '\n') {
        // A text cut short: its last line may hold a shortened value.
        Log::Warning("Loading: " + where + ": the stored text ends inside a line; that line is not restored");
        // "A 1\nB 2" becomes "A 1\n"; a text with no line feed becomes empty.
        whole.erase(whole.rfind('\n') == std::string::npos ? 0 : whole.rfind('\n') + 1);
        damaged = true;
    }
    try {
        TextLoader::LoadText(whole, loaded);
    } catch (const DataError& e) {
        // The lines before the fault are kept; the entry of the faulty line
        // (which the reader may have begun to store) is not.
        const int line = TextLoader::CurrentLine();
        Log::Warning("Loading: " + where + " line " + std::to_string(line) + ": " + e.what() +
                     "; the entries before it are restored");
        damaged = true;
        size_t end = 0;
        for (int n = 1; n < line; ++n) {
            const size_t lineFeed = whole.find('\n', end);
            if (lineFeed == std::string::npos) break;
            end = lineFeed + 1;
        }
        loaded.Clear();
        try {
            TextLoader::LoadText(whole.substr(0, end), loaded);
        } catch (const DataError&) {
            loaded.Clear();
        }
    }

    // Without a readable version the text is treated as the current one, so its entries are still
    // restored, but it counts as damaged.
    std::string version = Data::versionNumber;
    if (const DicEntryPtr* v = loaded.Find("VersionNumber"); v && (*v)->type == DicEntry::EntryType::STRING)
        version = (*v)->_s;
    else
        damaged = true;
    const int order = CompareVersions(version, Data::versionNumber);
    if (order > 0) {
        Log::Message("Loading: Version number did not match. Should be " + Data::versionNumber + " but is " + version +
                     "; the progress of that version is kept aside and the game starts from the defaults");
        // Must come before Reset, which deletes the stored text.
        KeepCopy(text, "version " + version);
        Reset();
        return;
    }
    if (order < 0) {
        Log::Message("Loading: Version number did not match. Should be " + Data::versionNumber + " but is " + version +
                     "; the progress is carried forward");
        KeepCopy(text, "version " + version);
    }

    Dict& globals = Data::GetGlobals();
    for (const std::string& name : Data::saveList) {
        // Skipped so that an older text's number does not replace the one in the globals.
        if (name == "VersionNumber") continue;
        DicEntryPtr* entry = loaded.Find(name);
        if (!entry) {
            Log::Message("Loading: Property " + name + " not found in loaded text; it keeps its default");
            continue;
        }
        const DicEntryPtr* current = globals.Find(name);
        const KeyRule* rule = GlobalsRuleFor(name);
        std::string problem;
        // A rule takes precedence over the comparison of kinds. A name with neither a rule nor a
        // current entry is accepted as read.
        if (rule) problem = CheckEntry(*rule, **entry);
        else if (current && (*current)->type != (*entry)->type) problem = "is of another kind than its default";
        if (!problem.empty()) {
            Log::Error("Loading: " + where + ": key " + name + ": " + problem + "; it keeps its default");
            damaged = true;
            continue;
        }
        globals.Set(name, *entry);
    }
    // An older text was already kept above, so this avoids a second copy.
    if (damaged && order == 0) KeepCopy(text, "damaged");
    Data::CopyFromGlobalsToData();
}

// Sets no defaults itself: what gets stored is whatever Data holds at the time of the call.
void UserData::Reset() {
    Store().DeleteKey(kSaveKey);
    Save();
}

}  // namespace wk::game
