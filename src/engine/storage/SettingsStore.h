#pragma once
// Stored key-value settings: one file per key space in the user's data
// folder ($XDG_DATA_HOME/wildkart, else ~/.local/share/wildkart). Every
// change is written at once and atomically (temporary file, flush, rename),
// so an interrupted save leaves the previous file whole. A file that cannot
// be read, or is larger than kMaxFileBytes, is logged with its path, set
// aside beside the store (KeptCopies, label "broken") and the space starts
// empty. Values are UTF-8: stray bytes are stored as U+FFFD.
#include <map>
#include <optional>
#include <string>

namespace wk {

class SettingsStore {
public:
    // `folder` empty: the user's data folder.
    explicit SettingsStore(std::string space, std::string folder = "");

    static constexpr size_t kMaxFileBytes = 4u << 20;

    static std::string DefaultFolder();

    std::optional<std::string> GetString(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback) const;
    bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
    // Each returns false (and logs) when the file could not be written.
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    const std::string& Path() const { return path_; }
    // Where an unreadable file was moved to ("" when none was).
    const std::string& SetAsidePath() const { return setAside_; }

private:
    void Load();
    bool Write() const;
    bool ClearTemporary(const std::string& aTmp) const;

    std::string path_;
    std::string setAside_;
    std::map<std::string, std::string> values_;
};

}  // namespace wk
