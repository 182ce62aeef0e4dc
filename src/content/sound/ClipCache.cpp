#include "content/sound/ClipCache.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace wk::content {

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'W', 'K', 'C', 'L', 'I', 'P', '1', 0};

struct Header {
    char magic[8];
    uint32_t channels;
    uint32_t sampleRate;
    uint64_t key;
    uint64_t samples;
};

uint64_t Fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
}  // namespace

std::string ClipCache::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "wildkart" / "sounds").string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return (fs::path(home) / ".cache" / "wildkart" / "sounds").string();
}

uint64_t ClipCache::KeyOf(const std::string& description) {
    uint64_t h = Fnv(description.data(), description.size());
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto size = fs::file_size(exe, ec);
        const auto stamp = fs::last_write_time(exe, ec).time_since_epoch().count();
        h = Fnv(&size, sizeof size, h);
        h = Fnv(&stamp, sizeof stamp, h);
    }
    return h;
}

std::string ClipCache::PathOf(const std::string& name, uint64_t key) const {
    std::string file = name;
    for (char& c : file)
        if (c == '/' || c == '\\') c = '_';
    char hex[24];
    std::snprintf(hex, sizeof hex, "-%016llx.clip", static_cast<unsigned long long>(key));
    return (fs::path(folder_) / (file + hex)).string();
}

std::shared_ptr<AudioClip> ClipCache::Load(const std::string& name, uint64_t key) const {
    if (!enabled()) return nullptr;
    std::ifstream in(PathOf(name, key), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || (h.channels != 1 && h.channels != 2) ||
        h.sampleRate == 0 || h.samples > (1ull << 28))
        return nullptr;
    std::vector<int16_t> pcm(h.samples);
    if (!in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(int16_t))))
        return nullptr;
    return std::make_shared<AudioClip>(std::move(pcm), static_cast<int>(h.channels), static_cast<int>(h.sampleRate));
}

void ClipCache::Store(const std::string& name, uint64_t key, const AudioClip& clip) const {
    if (!enabled()) return;
    const fs::path path = PathOf(name, key), temp = path.string() + "." + std::to_string(::getpid()) + ".tmp";
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.channels = static_cast<uint32_t>(clip.channels());
        h.sampleRate = static_cast<uint32_t>(clip.sampleRate());
        h.key = key;
        h.samples = clip.samples().size();
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(clip.samples().data()),
                  static_cast<std::streamsize>(clip.samples().size() * sizeof(int16_t)));
        out.flush();
        if (!out) {
            static bool warned = false;
            if (!warned) Log::Warning("Sound cache: cannot write " + temp.string() + "; clips are made at every start");
            warned = true;
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return;
    }
    // Older versions of the same clip are of no more use.
    const std::string stem = path.filename().string();
    const std::string prefix = stem.substr(0, stem.rfind('-') + 1);
    for (const auto& f : fs::directory_iterator(path.parent_path(), ec)) {
        const std::string other = f.path().filename().string();
        if (other != stem && other.rfind(prefix, 0) == 0 && f.path().extension() == ".clip") fs::remove(f.path(), ec);
    }
}

}  // namespace wk::content
