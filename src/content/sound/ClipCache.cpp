/*
 * Keeps audio clips as files that can be played straight from disk. Store lays out header, samples
 * and checksum in one block of bytes and hands it to WriteCacheFile. Load checks such a file from
 * end to end and returns a clip over a FileSamples, which holds the file open. The key goes into
 * both the path and the header, and Load compares it again. Failures come back as null or false.
 */
#include "content/sound/ClipCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "content/cache/CacheFiles.h"
#include "engine/audio/AudioClip.h"

namespace wk::content {

namespace {
// Load refuses a file that starts otherwise, so a change to the layout needs a new value here to
// keep old files from being misread.
constexpr char kMagic[8] = {'W', 'K', 'C', 'L', 'I', 'P', '2', 0};

// Copied to and from the file as raw bytes, 8 + 4 + 4 + 8 + 8 = 32. The samples field counts
// 16-bit values, not bytes.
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

namespace {
// The samples of a cache file, read where they lie. The file stays open
// (a newer version of it replaces the name, not this file).
class FileSamples : public PcmSource {
public:
    // Takes over the descriptor, which the destructor closes.
    FileSamples(int fd, size_t offset) : fd_(fd), offset_(offset) {}
    ~FileSamples() override { ::close(fd_); }
    // pread leaves the descriptor's own position alone, so reads do not disturb one another. It
    // may deliver less than asked, hence the loop. After a 32-byte header, sample 100 starts at
    // byte 232.
    bool Read(size_t first, size_t count, int16_t* out) const override {
        const size_t bytes = count * sizeof(int16_t);
        size_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::pread(fd_, reinterpret_cast<char*>(out) + done, bytes - done,
                                      static_cast<off_t>(offset_ + first * sizeof(int16_t) + done));
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    size_t offset_;
};

// Reads the whole of `fd` in pieces, folding them into the checksum, and
// keeps its last eight bytes (the stored checksum).
bool ChecksumOf(int fd, size_t size, uint64_t* sum, uint64_t* stored) {
    if (size < sizeof(uint64_t)) return false;
    const size_t body = size - sizeof(uint64_t);
    std::vector<char> piece(1 << 20);
    uint64_t h = ChecksumStart(body);
    for (size_t at = 0; at < body;) {
        const size_t n = std::min(piece.size(), body - at);
        if (::pread(fd, piece.data(), n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) return false;
        // The last piece is flagged: a body of 2.5 MiB goes in as 1, 1 and 0.5 MiB, and the third
        // closes the sum. The result has to equal Store's Checksum over the whole block.
        h = ChecksumMore(h, piece.data(), n, at + n == body);
        at += n;
    }
    *sum = h;
    return ::pread(fd, stored, sizeof *stored, static_cast<off_t>(body)) == static_cast<ssize_t>(sizeof *stored);
}
}  // namespace

// The file: a header, the samples, then a checksum of both. The clip reads
// its samples from the file as it is played.
std::shared_ptr<AudioClip> ClipCache::Load(const std::string& name, uint64_t key) const {
    if (!enabled()) return nullptr;
    const int fd = ::open(PathOf(name, key).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    Header h{};
    uint64_t sum = 0, stored = 0;
    // The checksum reads the whole file, so it comes last. The limit on samples keeps the size sum
    // from overflowing, and the exact size catches a cut-off file: 1000 samples need 32 + 2000 + 8
    // = 2040 bytes.
    const bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h) &&
                    std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.key == key &&
                    (h.channels == 1 || h.channels == 2) && h.sampleRate != 0 && h.samples <= (1ull << 28) &&
                    static_cast<uint64_t>(st.st_size) == sizeof h + h.samples * sizeof(int16_t) + sizeof sum &&
                    ChecksumOf(fd, static_cast<size_t>(st.st_size), &sum, &stored) && sum == stored;
    if (!ok) {
        ::close(fd);
        return nullptr;
    }
    // From here the descriptor belongs to FileSamples and must not be closed in this method.
    return std::make_shared<AudioClip>(std::make_shared<FileSamples>(fd, sizeof h), static_cast<size_t>(h.samples),
                                       static_cast<int>(h.channels), static_cast<int>(h.sampleRate));
}

bool ClipCache::Store(const std::string& name, uint64_t key, const AudioClip& clip) const {
    if (!enabled()) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.channels = static_cast<uint32_t>(clip.channels());
    h.sampleRate = static_cast<uint32_t>(clip.sampleRate());
    h.key = key;
    const std::vector<int16_t> samples = clip.CopySamples();
    h.samples = samples.size();
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
    const uint64_t sum = Checksum(bytes.data(), bytes.size());
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    return WriteCacheFile(PathOf(name, key), bytes);
}

}  // namespace wk::content
