/*
 * Holds the settings of one space in a map and mirrors them to a JSON file. The constructor picks
 * the path and loads the file; from then on lookups use the map alone, and a change alters the map
 * before Write saves all of it. When a write fails, the new value stays in the map and goes out
 * with the next write that succeeds.
 */
#include "engine/storage/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/storage/KeptCopies.h"
#include "engine/storage/Utf8Text.h"

namespace wk {
namespace fs = std::filesystem;

namespace {
// write() may take fewer bytes than asked for or be interrupted by a signal, so the loop goes on
// from where it stopped.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::string SettingsStore::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "wildkart").string();
    const char* home = std::getenv("HOME");
    // Without a usable HOME the folder is relative to the working directory.
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "wildkart").string();
}

SettingsStore::SettingsStore(std::string space, std::string folder) {
    if (folder.empty()) folder = DefaultFolder();
    path_ = (fs::path(folder) / (space + ".json")).string();
    Load();
}

void SettingsStore::Load() {
    std::error_code ec;
    // A missing file is the normal first start: the map stays empty and nothing is logged.
    if (!fs::exists(path_, ec)) return;
    const auto size = fs::file_size(path_, ec);
    std::string problem;
    // The size is tested before the file is opened, so an oversized one is not read into memory.
    if (!ec && size > kMaxFileBytes) {
        problem = "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                  " a store may hold";
    } else {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        if (!in.good() && !in.eof()) {
            problem = "it could not be read";
        } else {
            try {
                auto j = nlohmann::json::parse(ss.str());
                // These throws join the parser's own exceptions in the handler below, so wrong
                // structure is treated like broken JSON.
                if (!j.is_object()) throw std::runtime_error("not an object of keys");
                for (auto& [k, v] : j.items()) {
                    if (!v.is_string()) throw std::runtime_error("value of '" + k + "' is not a string");
                    values_[k] = v.get<std::string>();
                }
                return;
            } catch (const std::exception& e) {
                problem = e.what();
            }
        }
    }
    // Entries read before the bad one are already in the map: for {"a":"1","b":2}, "a" is stored
    // when "b" throws.
    values_.clear();
    // This has to happen before any Write, whose rename would replace the old file.
    setAside_ = KeptCopies::MoveAside(path_, "broken", path_);
    Log::Error("Stored settings " + path_ + " are unreadable (" + problem + "); starting empty" +
               (setAside_.empty() ? "" : ", the old file is kept as " + setAside_));
}

// Moves whatever is in the way of the temporary file (a folder, say) aside.
bool SettingsStore::ClearTemporary(const std::string& aTmp) const {
    std::error_code ec;
    // Looks at a link itself rather than its target, so a dangling link also counts as in the way.
    // A regular file does not, since opening it just truncates it.
    const auto status = fs::symlink_status(aTmp, ec);
    if (ec || !fs::exists(status) || fs::is_regular_file(status)) return false;
    const std::string kept = KeptCopies::MoveAside(aTmp, "blocked", aTmp);
    Log::Warning("Stored settings: " + aTmp + " was in the way of saving" +
                 (kept.empty() ? " and could not be moved" : "; it was moved to " + kept));
    return !kept.empty();
}

bool SettingsStore::Write() const {
    std::error_code ec;
    fs::path target(path_);
    fs::create_directories(target.parent_path(), ec);
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) j[k] = v;
    // The replace handler matters for keys, which SetString does not check: by default dump()
    // throws on invalid UTF-8.
    std::string data = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && ClearTemporary(tmp)) fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even after a failed step, and its
    // own error still counts.
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the target in one step.
    if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (ok) {
        Platform::StoredFilesChanged();
        // Syncing the folder makes the rename itself durable. The result is ignored because the
        // new file is already in place.
        int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    } else {
        Log::Error("Could not write stored settings " + path_ + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
    }
    return ok;
}

std::optional<std::string> SettingsStore::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto v = GetString(key);
    return v ? *v : fallback;
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
    if (!IsValidUtf8(value)) {
        Log::Warning("Stored settings: the value of " + key + " is not UTF-8; its stray bytes are stored as U+FFFD");
        values_[key] = ReplaceInvalidUtf8(value);
        return Write();
    }
    values_[key] = value;
    return Write();
}

bool SettingsStore::DeleteKey(const std::string& key) {
    // An absent key counts as success and causes no write.
    if (!values_.erase(key)) return true;
    return Write();
}

// The file stays, holding an empty object.
bool SettingsStore::DeleteAll() {
    values_.clear();
    return Write();
}

}  // namespace wk
