/*
 * Finds the offset and gain a tune needs, and keeps them in small checked files. MeasureMusic
 * splits the loop into parts, renders each with its own MusicRenderer into a Tally, then merges
 * the tallies into channel means, windowed loudness and peak, from which the gain follows.
 * MusicLevelsCache stores the result as one fixed-size Record under the tune's name and key. Load
 * tries the baked folder before the cache's own, and Read accepts a file only if all its checks
 * pass.
 */
#include "content/sound/MusicLevels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "content/cache/CacheFiles.h"
#include "content/sound/MusicRenderer.h"
#include "content/sound/Synth.h"

namespace wk::content {

const char* SoundSourceHash();  // generated from the synthesiser's sources

namespace {
constexpr size_t kWindow = 882;  // 20 ms, as Measure
constexpr int kParts = 4;        // the loop is measured in this many parts

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Without thread support the parts are measured one after another on the calling thread, with the
// same tallies.
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// Sums of a part of the loop: per 20 ms window and channel the sum and the
// sum of squares, and each channel's extremes.
struct Tally {
    std::vector<double> sum, squares;  // [window * 2 + channel]
    // Starting from zero, the extremes always enclose silence.
    float low[2] = {0, 0}, high[2] = {0, 0};
};

// Tallies frames [from, to). Each call has its own renderer, so parallel calls share only the
// constant recipe. `t` must already have room for the windows of the whole loop.
void TallyPart(const MusicRecipe& music, size_t from, size_t to, Tally& t) {
    MusicRenderer r(music);
    r.Seek(from);
    std::vector<float> piece;
    for (size_t at = from; at < to;) {
        const size_t n = std::min<size_t>(4096, to - at);
        piece.resize(n * 2);
        r.Render(n, piece.data());
        for (size_t i = 0; i < n; ++i) {
            // Counted from the loop's start and not the piece's, so windows may run across pieces:
            // frame 4096 belongs to window 4.
            const size_t w = (at + i) / kWindow;
            for (size_t c = 0; c < 2; ++c) {
                const float v = piece[i * 2 + c];
                t.sum[w * 2 + c] += v;
                t.squares[w * 2 + c] += static_cast<double>(v) * v;
                t.low[c] = std::min(t.low[c], v);
                t.high[c] = std::max(t.high[c], v);
            }
        }
        at += n;
    }
}
}  // namespace

MusicLevels MeasureMusic(const MusicRecipe& music) {
    const size_t frames = MusicRenderer::LoopFrames(music);
    // Rounds up: 1000 frames make two windows, the second with 118 frames.
    const size_t windows = (frames + kWindow - 1) / kWindow;
    std::vector<Tally> parts(kParts);
    std::vector<std::thread> threads;
    for (int p = 0; p < kParts; ++p) {
        Tally& t = parts[static_cast<size_t>(p)];
        // Every tally covers the whole loop and leaves the windows of other parts at zero, so
        // merging is plain addition.
        t.sum.assign(windows * 2, 0.0);
        t.squares.assign(windows * 2, 0.0);
        // Parts meet at window borders: ten windows split at 0, 2, 5, 7 and 10. The min cuts the
        // end back to the loop when the last window is short. A loop of fewer than four windows
        // leaves some parts empty.
        const size_t from = std::min(frames, windows * static_cast<size_t>(p) / kParts * kWindow);
        const size_t to = std::min(frames, windows * static_cast<size_t>(p + 1) / kParts * kWindow);
        // The last part runs on the calling thread. `parts` is never resized after this, so the
        // captured references stay valid.
        if (kThreads && p + 1 < kParts) threads.emplace_back([&music, from, to, &t] { TallyPart(music, from, to, t); });
        else TallyPart(music, from, to, t);
    }
    // The tallies may be read only after every thread has ended.
    for (std::thread& th : threads) th.join();

    MusicLevels lv;
    double total[2] = {0, 0};
    float low[2] = {0, 0}, high[2] = {0, 0};
    for (const Tally& t : parts)
        for (size_t c = 0; c < 2; ++c) {
            for (size_t w = 0; w < windows; ++w) total[c] += t.sum[w * 2 + c];
            low[c] = std::min(low[c], t.low[c]);
            high[c] = std::max(high[c], t.high[c]);
        }
    for (size_t c = 0; c < 2; ++c) lv.mean[c] = static_cast<float>(total[c] / static_cast<double>(frames));
    // Mean squares of the windows once the offsets are out.
    std::vector<double> ms(windows, 0.0);
    for (size_t w = 0; w < windows; ++w) {
        // The last window may be shorter than the others.
        const double n = static_cast<double>(std::min(frames, (w + 1) * kWindow) - w * kWindow);
        double sq = 0;
        for (size_t c = 0; c < 2; ++c) {
            double s = 0, q = 0;
            for (const Tally& t : parts) {
                s += t.sum[w * 2 + c];
                q += t.squares[w * 2 + c];
            }
            const double m = lv.mean[c];
            // The sum of (v - m)^2 multiplied out, so the offset can be removed without rendering
            // again. Samples 1 and 3 with mean 2 give 10 - 16 + 8 = 2.
            sq += q - 2 * m * s + n * m * m;
        }
        // Averaged over both channels; rounding can leave a tiny negative number where the true
        // value is zero.
        ms[w] = std::max(0.0, sq / (2 * n));
    }
    Levels measured;
    float peak = 0;
    // The peak as it is once the offset is gone: a high of 0.5 and a low of -0.7 around a mean of
    // -0.1 give 0.6.
    for (size_t c = 0; c < 2; ++c) peak = std::max({peak, high[c] - lv.mean[c], lv.mean[c] - low[c]});
    measured.peakDb = GainToDb(peak);
    measured.gatedRmsDb = GatedRmsDb(ms);
    // A practically silent tune keeps a gain of 1 instead of being raised towards its level.
    if (measured.peakDb < -120) return lv;
    lv.gain = FinishGain(measured, music.level, kMusicCeilingDb);
    return lv;
}

namespace {
constexpr char kMagic[8] = {'W', 'K', 'M', 'L', 'E', 'V', '1', 0};

// Written to disk as raw bytes, so its layout is the file format.
struct Record {
    char magic[8];
    uint64_t key;
    float mean[2];
    float gain;
    // Fills the four bytes ahead of the 8-byte checksum, which would otherwise be padding; the
    // checksum covers them as zeros.
    uint32_t unused;
    uint64_t checksum;  // of the bytes before it
};
}  // namespace

std::string MusicLevelsCache::DefaultFolder() { return CacheFolder("sounds"); }

uint64_t MusicLevelsCache::KeyOf(const std::string& description) {
    // The hash of the sources feeds the hash of the description, so a change to either gives a new
    // key and the tune is measured again.
    return HashText(description, HashText(SoundSourceHash()));
}

std::string MusicLevelsCache::PathOf(const std::string& name, uint64_t key) const {
    return CachePath(folder_, name, key, ".levels");
}

std::optional<MusicLevels> MusicLevelsCache::Load(const std::string& name, uint64_t key) const {
    // Baked levels are used even when the cache is turned off. If they are absent or refused, the
    // search goes on.
    if (!baked_.empty())
        if (auto lv = Read(CachePath(baked_, name, key, ".levels"), key)) return lv;
    if (!enabled()) return std::nullopt;
    return Read(PathOf(name, key), key);
}

std::optional<MusicLevels> MusicLevelsCache::Read(const std::string& path, uint64_t key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string s = bytes.str();
    Record r{};
    if (s.size() != sizeof r) return std::nullopt;
    // The size was checked first, so the copy stays in bounds; copying also avoids relying on the
    // string's alignment.
    std::memcpy(&r, s.data(), sizeof r);
    // The key is compared inside the file too, so one renamed to another key is refused. The
    // number checks keep a gain that is zero, negative or not finite from reaching playback.
    if (std::memcmp(r.magic, kMagic, sizeof kMagic) != 0 || r.key != key ||
        r.checksum != Checksum(s.data(), offsetof(Record, checksum)) || !std::isfinite(r.gain) || r.gain <= 0 ||
        !std::isfinite(r.mean[0]) || !std::isfinite(r.mean[1]))
        return std::nullopt;
    MusicLevels lv;
    lv.mean[0] = r.mean[0];
    lv.mean[1] = r.mean[1];
    lv.gain = r.gain;
    return lv;
}

bool MusicLevelsCache::Store(const std::string& name, uint64_t key, const MusicLevels& levels) const {
    if (!enabled()) return false;
    Record r{};
    std::memcpy(r.magic, kMagic, sizeof kMagic);
    r.key = key;
    r.mean[0] = levels.mean[0];
    r.mean[1] = levels.mean[1];
    r.gain = levels.gain;
    // Must come after all other fields are set, because it covers every byte before itself.
    r.checksum = Checksum(&r, offsetof(Record, checksum));
    const std::string path = PathOf(name, key);
    // If writing fails, the older files below are left alone.
    if (!WriteCacheFile(path, std::string(reinterpret_cast<const char*>(&r), sizeof r))) return false;
    // Earlier versions kept the whole tune's samples here.
    namespace fs = std::filesystem;
    // Keeps the file name up to and including its last dash, so clips of the same tune match
    // whatever their key.
    const std::string stem = fs::path(path).filename().string(), prefix = stem.substr(0, stem.rfind('-') + 1);
    std::error_code ec;
    // Cleaning up is optional: a folder that cannot be opened or a file that cannot be removed
    // does not change the result, as the levels are already stored.
    for (const auto& f : fs::directory_iterator(fs::path(path).parent_path(), ec))
        if (f.path().extension() == ".clip" && f.path().filename().string().rfind(prefix, 0) == 0) fs::remove(f.path(), ec);
    return true;
}

}  // namespace wk::content
