#include "content/sound/ClipCache.h"

#include <cstring>
#include <vector>

#include "content/cache/CacheFiles.h"
#include "engine/audio/AudioClip.h"

namespace wk::content {

namespace {
constexpr char kMagic[8] = {'W', 'K', 'C', 'L', 'I', 'P', '2', 0};

struct Header {
    char magic[8];
    uint32_t channels;
    uint32_t sampleRate;
    uint64_t key;
    uint64_t samples;
};
}  // namespace

const char* SoundSourceHash();  // generated from the synthesiser's sources

std::string ClipCache::DefaultFolder() { return CacheFolder("sounds"); }

uint64_t ClipCache::KeyOf(const std::string& description) { return HashText(description, HashText(SoundSourceHash())); }

std::string ClipCache::PathOf(const std::string& name, uint64_t key) const {
    return CachePath(folder_, name, key, ".clip");
}

// The file: a header, the samples, then a checksum of both.
std::shared_ptr<AudioClip> ClipCache::Load(const std::string& name, uint64_t key) const {
    if (!enabled()) return nullptr;
    const auto bytes = ReadCacheFile(PathOf(name, key));
    Header h{};
    uint64_t sum = 0;
    if (!bytes || bytes->size() < sizeof h + sizeof sum) return nullptr;
    std::memcpy(&h, bytes->data(), sizeof h);
    std::memcpy(&sum, bytes->data() + bytes->size() - sizeof sum, sizeof sum);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || (h.channels != 1 && h.channels != 2) ||
        h.sampleRate == 0 || h.samples > (1ull << 28) ||
        bytes->size() != sizeof h + h.samples * sizeof(int16_t) + sizeof sum ||
        Checksum(bytes->data(), bytes->size() - sizeof sum) != sum)
        return nullptr;
    std::vector<int16_t> pcm(h.samples);
    std::memcpy(pcm.data(), bytes->data() + sizeof h, pcm.size() * sizeof(int16_t));
    return std::make_shared<AudioClip>(std::move(pcm), static_cast<int>(h.channels), static_cast<int>(h.sampleRate));
}

void ClipCache::Store(const std::string& name, uint64_t key, const AudioClip& clip) const {
    if (!enabled()) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.channels = static_cast<uint32_t>(clip.channels());
    h.sampleRate = static_cast<uint32_t>(clip.sampleRate());
    h.key = key;
    h.samples = clip.samples().size();
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(clip.samples().data()), clip.samples().size() * sizeof(int16_t));
    const uint64_t sum = Checksum(bytes.data(), bytes.size());
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    WriteCacheFile(PathOf(name, key), bytes);
}

}  // namespace wk::content
