/*
 * Turns a UiAtlas into one self-checking run of bytes and back. Encode writes the head (magic,
 * key, scale, size, named rectangles), then the pixels, then a checksum for each of the two.
 * Decode and DecodeHead share ReadHead, whose Reader collects the bytes it consumes so that the
 * head's checksum can be computed again. Load and Store add the file path and do nothing when the
 * cache is off. Writer and reader must keep the same field order, since the format carries no
 * field tags.
 */
#include "content/cache/AtlasCache.h"

#include <cstring>
#include <fstream>
#include <istream>

#include "content/cache/CacheFiles.h"

namespace wk::content {

namespace {
// Exactly eight bytes without a terminator. A file that starts otherwise is refused, so a changed
// layout needs a new value here to keep old files from being misread.
constexpr char kMagic[8] = {'W', 'K', 'A', 'T', 'L', 'A', 'S', '2'};
// Limits on sizes taken from the file, tested before memory is reserved for them. The largest
// image allowed, 16384 by 16384 at 4 bytes a pixel, takes 1 GiB.
constexpr uint32_t kMaxSide = 16384, kMaxRects = 100000, kMaxName = 1024;

// Copies the value in the machine's own byte order, as Reader::Get does, so files suit only
// machines of the same order.
void PutU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
void PutU64(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

// Reads the front part of the file, keeping what it read for the checksum.
struct Reader {
    std::istream& in;
    // Must match, byte for byte, what Encode had written when it took the head's checksum.
    std::string seen;
    // Stays false after the first failed read: later reads are skipped and return zeros, so
    // callers may read several fields before checking it.
    bool ok = true;
    template <typename T>
    T Get() {
        T v{};
        ok = ok && in.read(reinterpret_cast<char*>(&v), sizeof v);
        if (ok) seen.append(reinterpret_cast<const char*>(&v), sizeof v);
        return v;
    }
    std::string Text(size_t n) {
        std::string t(n, '\0');
        ok = ok && in.read(t.data(), static_cast<std::streamsize>(n));
        if (ok) seen += t;
        return t;
    }
};
}  // namespace

std::string AtlasCache::PathOf(const std::string& name, uint64_t key) const {
    return CachePath(folder_, name, key, ".atlas");
}

// The file: the key, scale, size and rectangles; the pixels; a checksum of
// the first part and one of the pixels.
std::string AtlasCache::Encode(const UiAtlas& atlas, uint64_t key) {
    std::string out(kMagic, sizeof kMagic);
    PutU64(out, key);
    float ppu = atlas.pixelsPerUnit;
    out.append(reinterpret_cast<const char*>(&ppu), sizeof ppu);
    PutU32(out, static_cast<uint32_t>(atlas.image.width));
    PutU32(out, static_cast<uint32_t>(atlas.image.height));
    const auto names = atlas.Names();
    PutU32(out, static_cast<uint32_t>(names.size()));
    for (const std::string& n : names) {
        const UiSpriteRect& r = *atlas.Find(n);
        PutU32(out, static_cast<uint32_t>(n.size()));
        out += n;
        // ReadHead fills UiSpriteRect from these eight numbers by position, so the two orders must
        // agree.
        for (int v : {r.x, r.y, r.width, r.height, r.left, r.right, r.top, r.bottom}) PutU32(out, static_cast<uint32_t>(v));
    }
    // Taken before the pixels are appended, so it covers the head alone and DecodeHead can verify
    // it without reading the image.
    const uint64_t head = Checksum(out.data(), out.size());
    out.append(reinterpret_cast<const char*>(atlas.image.pixels.data()), atlas.image.pixels.size());
    PutU64(out, head);
    PutU64(out, Checksum(atlas.image.pixels.data(), atlas.image.pixels.size()));
    return out;
}

namespace {
// The key, scale, size and rectangles, into `atlas` (its pixels untouched).
bool ReadHead(Reader& read, uint64_t key, UiAtlas& atlas) {
    if (read.Text(sizeof kMagic) != std::string(kMagic, sizeof kMagic) || read.Get<uint64_t>() != key) return false;
    atlas.pixelsPerUnit = read.Get<float>();
    const uint32_t width = read.Get<uint32_t>(), height = read.Get<uint32_t>(), count = read.Get<uint32_t>();
    // Written as a negated comparison so that a NaN scale is refused as well.
    if (!read.ok || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || count > kMaxRects ||
        !(atlas.pixelsPerUnit > 0))
        return false;
    for (uint32_t i = 0; i < count && read.ok; ++i) {
        const uint32_t length = read.Get<uint32_t>();
        // Tested before Text makes a string of that length.
        if (length > kMaxName) return false;
        const std::string name = read.Text(length);
        int v[8];
        for (int& x : v) x = static_cast<int>(read.Get<uint32_t>());
        const UiSpriteRect r{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > static_cast<int>(width) ||
            r.y + r.height > static_cast<int>(height))
            return false;
        atlas.Put(name, r);
    }
    atlas.image.width = static_cast<int>(width);
    atlas.image.height = static_cast<int>(height);
    return read.ok;
}
}  // namespace

std::shared_ptr<UiAtlas> AtlasCache::Decode(std::istream& in, uint64_t key) {
    Reader read{in, {}};
    auto atlas = std::make_shared<UiAtlas>();
    if (!ReadHead(read, key, *atlas)) return nullptr;
    const uint64_t head = Checksum(read.seen.data(), read.seen.size());
    UiBitmap& image = atlas->image;
    // Four bytes a pixel. Encode stores the pixel vector at its own size, so an atlas whose vector
    // is not width * height * 4 bytes long does not decode.
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    uint64_t sums[2] = {};
    // The peek demands that the file end right after the two checksums, so a file with extra bytes
    // is refused like a short one.
    if (!in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size())) ||
        !in.read(reinterpret_cast<char*>(sums), sizeof sums) || in.peek() != std::char_traits<char>::eof() ||
        sums[0] != head || sums[1] != Checksum(image.pixels.data(), image.pixels.size()))
        return nullptr;
    atlas->version = 1;
    return atlas;
}

std::shared_ptr<UiAtlas> AtlasCache::DecodeHead(std::istream& in, uint64_t key) {
    Reader read{in, {}};
    auto atlas = std::make_shared<UiAtlas>();
    if (!ReadHead(read, key, *atlas)) return nullptr;
    const uint64_t head = Checksum(read.seen.data(), read.seen.size());
    // The file holds the pixels after the head, then the head's checksum and the pixels'.
    const auto pixels = static_cast<std::streamoff>(atlas->image.width) * atlas->image.height * 4;
    // The stream stands at the first pixel here. A 256 by 128 image puts the checksums 131072
    // bytes further on.
    const std::streamoff end = in.tellg() + pixels;
    uint64_t sums[2] = {};
    // The second sum is read only to reach the end of the file; it cannot be compared, as the
    // pixels were skipped.
    if (!in.seekg(end) || !in.read(reinterpret_cast<char*>(sums), sizeof sums) ||
        in.peek() != std::char_traits<char>::eof() || sums[0] != head)
        return nullptr;
    atlas->version = 1;
    return atlas;
}

std::shared_ptr<UiAtlas> AtlasCache::Load(const std::string& name, uint64_t key) const {
    if (!enabled()) return nullptr;
    // The key is in the file name and again in the head, so a file renamed to another key is still
    // refused.
    std::ifstream in(PathOf(name, key), std::ios::binary);
    return in ? Decode(in, key) : nullptr;
}

bool AtlasCache::Store(const std::string& name, uint64_t key, const UiAtlas& atlas) const {
    // With the cache off this returns false before the atlas is encoded.
    return enabled() && WriteCacheFile(PathOf(name, key), Encode(atlas, key));
}

}  // namespace wk::content
