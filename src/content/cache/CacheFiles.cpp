/*
 * Supplies what an on-disk cache needs: a folder, hashes for building keys, a checksum for
 * contents, and file names and writes. A caller chains HashBytes, HashText and HashFileStamp into
 * a key, CachePath puts that key into the file name, and WriteCacheFile stores the bytes there. A
 * changed source thus leads to a different file name instead of an outdated hit.
 */
#include "content/cache/CacheFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"

namespace wk::content {

namespace fs = std::filesystem;

std::string CacheFolder(const std::string& sub) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return (fs::path(xdg) / "wildkart" / sub).string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return (fs::path(home) / ".cache" / "wildkart" / sub).string();
}

uint64_t HashBytes(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Passing one call's result as the next call's seed equals hashing the joined bytes; an empty
    // input returns the seed unchanged.
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t ChecksumStart(size_t size) { return 0x9E3779B97F4A7C15ull ^ size; }

uint64_t ChecksumMore(uint64_t h, const void* data, size_t size, bool last) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    // A last piece of 20 bytes gives two words here and leaves 4 bytes to HashBytes. In an earlier
    // piece those 4 would be dropped, hence the multiple-of-eight rule.
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        // Copied because the data may not be aligned for a 64-bit read.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        // Multiplying carries changes only towards higher bits; the shift brings them back down.
        h ^= h >> 29;
    }
    return last ? HashBytes(p + i, size - i, h) : h;
}

uint64_t Checksum(const void* data, size_t size) { return ChecksumMore(ChecksumStart(size), data, size, true); }

uint64_t HashFileStamp(const std::string& path, uint64_t seed) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A missing file has a hash of its own, so the key changes once the file appears.
    if (ec) return HashText("missing:" + path, seed);
    const auto stamp = fs::last_write_time(path, ec).time_since_epoch().count();
    seed = HashText(path, seed);
    seed = HashBytes(&size, sizeof size, seed);
    return HashBytes(&stamp, sizeof stamp, seed);
}

std::string CachePath(const std::string& folder, const std::string& name, uint64_t key, const std::string& extension) {
    std::string file = name;
    for (char& c : file)
        if (c == '/' || c == '\\') c = '_';
    char hex[24];
    // Zero-padded to 16 digits: "ui/main" with key 42 and ".atlas" becomes
    // "ui_main-000000000000002a.atlas".
    std::snprintf(hex, sizeof hex, "-%016llx", static_cast<unsigned long long>(key));
    return (fs::path(folder) / (file + hex + extension)).string();
}

bool WriteCacheFile(const std::string& path, const std::string& bytes) {
    // The process id keeps two running programs from writing the same temporary file, and sharing
    // the target's folder lets the rename replace the target in one step.
    const fs::path target = path, temp = path + "." + std::to_string(::getpid()) + ".tmp";
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Brings out write errors, such as a full disk, before the stream's state is tested; the
        // block then closes the file before the rename.
        out.flush();
        ok = static_cast<bool>(out);
    }
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        static bool warned = false;
        if (!warned) Log::Warning("Cache: cannot write " + path + "; it is made again at every start");
        warned = true;
        return false;
    }
    // Older versions of the same item are of no more use.
    const std::string stem = target.filename().string();
    const std::string prefix = stem.substr(0, stem.rfind('-') + 1);
    for (const auto& f : fs::directory_iterator(target.parent_path(), ec)) {
        const std::string other = f.path().filename().string();
        if (other != stem && other.rfind(prefix, 0) == 0 && f.path().extension() == target.extension())
            fs::remove(f.path(), ec);
    }
    // Failing to delete old files does not count, as the new one is already in place.
    return true;
}

}  // namespace wk::content
