#pragma once
// Files of the on-disk caches: work that gives the same result at every
// start (painted atlases, synthesised music) is kept under
// $XDG_CACHE_HOME/wildkart (else ~/.cache/wildkart), one file per item
// named by the item and a key of everything it was made from.
#include <cstdint>
#include <string>

namespace wk::content {

// $XDG_CACHE_HOME/wildkart/<sub>, else ~/.cache/wildkart/<sub>; "" when neither is known.
std::string CacheFolder(const std::string& sub);
// FNV-1a, chained through `seed`.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 1469598103934665603ull);
inline uint64_t HashText(const std::string& text, uint64_t seed = 1469598103934665603ull) {
    return HashBytes(text.data(), text.size(), seed);
}
// A fast checksum of a cache file's bytes, eight at a time, against damage.
uint64_t Checksum(const void* data, size_t size);
// The same checksum over pieces: start with the whole size, then fold the
// pieces in order (each but the last a multiple of eight bytes long).
uint64_t ChecksumStart(size_t size);
uint64_t ChecksumMore(uint64_t h, const void* data, size_t size, bool last);
// Folds in a file's size and modification time (a font from the system, say).
uint64_t HashFileStamp(const std::string& path, uint64_t seed);

// `folder`/<name with slashes made safe>-<key in hex><extension>.
std::string CachePath(const std::string& folder, const std::string& name, uint64_t key, const std::string& extension);
// Written to a temporary file and renamed, so that a reader never sees half
// a file; older files of the same name (other keys) are removed. A failure
// is logged once per process as a warning naming the file.
bool WriteCacheFile(const std::string& path, const std::string& bytes);

}  // namespace wk::content
