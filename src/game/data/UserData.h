#pragma once
// Persists the progress as one text under the stored-settings key "Save".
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
    // A stored text that could not be restored is kept here, never thrown away.
    static constexpr const char* kDamagedKey = "SaveDamaged";

private:
    static std::unique_ptr<SettingsStore> pStore;
};

}  // namespace wk::game
