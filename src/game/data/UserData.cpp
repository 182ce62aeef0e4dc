#include "game/data/UserData.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/Data.h"
#include "game/data/TextLoader.h"

namespace wk::game {

std::unique_ptr<SettingsStore> UserData::pStore;

SettingsStore& UserData::Store() {
    if (!pStore) pStore = std::make_unique<SettingsStore>(kStoreSpace);
    return *pStore;
}

void UserData::UseStoreFolder(const std::string& aFolder) { pStore = std::make_unique<SettingsStore>(kStoreSpace, aFolder); }

void UserData::Save() {
    Data::CopyFromDataToGlobals();
    std::string text = TextLoader::SaveText(Data::GetGlobals());
    Log::Message("Saved string:\n" + text);
    Store().SetString(kSaveKey, text);
}

void UserData::Load() {
    std::string text = Store().GetString(kSaveKey, "");
    if (text.empty()) {
        Log::Message("Loading: failed.");
        Reset();
        return;
    }
    Log::Message("Loaded: \n" + text);
    Dict loaded;
    std::string version;
    try {
        TextLoader::LoadText(text, loaded);
        const DicEntryPtr* v = loaded.Find("VersionNumber");
        if (!v) throw DataError("VersionNumber is missing");
        version = (*v)->s();
    } catch (const DataError& e) {
        // An unreadable text is handled like one of another version.
        Log::Warning(std::string("Loading: the stored text could not be read (line ") +
                     std::to_string(TextLoader::CurrentLine()) + ": " + e.what() + ")");
        Log::Message("Loading: Version number did not match. Should be " + Data::versionNumber + " but is unreadable");
        Store().SetString(kDamagedKey, text);
        Reset();
        return;
    }
    if (Data::versionNumber != version) {
        Log::Message("Loading: Version number did not match. Should be " + Data::versionNumber + " but is " + version);
        Reset();
        return;
    }
    Dict& globals = Data::GetGlobals();
    std::vector<std::pair<std::string, DicEntryPtr>> replaced;
    for (const std::string& name : Data::saveList) {
        DicEntryPtr* entry = loaded.Find(name);
        if (!entry) {
            Log::Message("Loading: Property " + name + " not found in loaded text");
            Reset();
            return;
        }
        if (DicEntryPtr* old = globals.Find(name)) replaced.emplace_back(name, *old);
        globals.Set(name, *entry);
    }
    try {
        Data::CopyFromGlobalsToData();
    } catch (const DataError& e) {
        // A restored entry of the wrong kind: put the defaults back and start from them.
        Log::Error(std::string("Loading: the stored progress is damaged (") + e.what() + "); it is reset");
        for (auto& [name, entry] : replaced) globals.Set(name, entry);
        Store().SetString(kDamagedKey, text);
        Data::CopyFromGlobalsToData();
        Reset();
    }
}

void UserData::Reset() {
    Store().DeleteKey(kSaveKey);
    Save();
}

}  // namespace wk::game
