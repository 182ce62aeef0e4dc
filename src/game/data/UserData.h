#pragma once
// Persists the progress as one text under the stored-settings key "Save".
// Loading keeps every value that can be read: a missing or damaged entry
// takes its default and the others are restored; a text of an older version
// is carried forward, one of a newer version is kept aside whole and the
// game starts from the defaults. Each text not restored as it stands is
// kept beside the store (label kKeptLabel) and its file named in the log.
#include <memory>
#include <string>

namespace wk {
class SettingsStore;
}

namespace wk::game {

class UserData {
public:
    static void Save();
    static void Load();
    static void Reset();

    // The store of the user's data folder unless one was set.
    static SettingsStore& Store();
    static void UseStoreFolder(const std::string& aFolder);

    static constexpr const char* kSaveKey = "Save";
    static constexpr const char* kStoreSpace = "prefs";
    // Where earlier builds kept a damaged text; moved to a file when found.
    static constexpr const char* kDamagedKey = "SaveDamaged";
    static constexpr const char* kKeptLabel = "Save-kept";
    static constexpr size_t kMaxLoggedBytes = 64 * 1024;

private:
    static std::string KeepCopy(const std::string& aText, const std::string& aWhy);
    static std::unique_ptr<SettingsStore> pStore;
};

}  // namespace wk::game
