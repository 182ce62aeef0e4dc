#include "content/cache/AtlasCache.h"

#include <cstring>

#include "content/cache/CacheFiles.h"

namespace wk::content {

namespace {
constexpr char kMagic[8] = {'W', 'K', 'A', 'T', 'L', 'A', 'S', '1'};
constexpr uint32_t kMaxSide = 16384, kMaxRects = 100000, kMaxName = 1024;

void PutU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
void PutU64(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

// Reads little pieces from the front of a buffer; any read past the end fails.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool ok = true;
    template <typename T>
    T Get() {
        T v{};
        if (!ok || bytes.size() - at < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    std::string Text(size_t n) {
        if (!ok || bytes.size() - at < n) {
            ok = false;
            return {};
        }
        std::string s = bytes.substr(at, n);
        at += n;
        return s;
    }
};
}  // namespace

std::string AtlasCache::PathOf(const std::string& name, uint64_t key) const {
    return CachePath(folder_, name, key, ".atlas");
}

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
        for (int v : {r.x, r.y, r.width, r.height, r.left, r.right, r.top, r.bottom}) PutU32(out, static_cast<uint32_t>(v));
    }
    out.append(reinterpret_cast<const char*>(atlas.image.pixels.data()), atlas.image.pixels.size());
    PutU64(out, Checksum(out.data(), out.size()));
    return out;
}

std::shared_ptr<UiAtlas> AtlasCache::Decode(const std::string& bytes, uint64_t key) {
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return nullptr;
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    if (Checksum(bytes.data(), bytes.size() - sizeof sum) != sum) return nullptr;
    Reader in{bytes, sizeof kMagic};
    if (in.Get<uint64_t>() != key) return nullptr;
    auto atlas = std::make_shared<UiAtlas>();
    atlas->pixelsPerUnit = in.Get<float>();
    const uint32_t width = in.Get<uint32_t>(), height = in.Get<uint32_t>(), count = in.Get<uint32_t>();
    if (!in.ok || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || count > kMaxRects ||
        !(atlas->pixelsPerUnit > 0))
        return nullptr;
    for (uint32_t i = 0; i < count && in.ok; ++i) {
        const uint32_t length = in.Get<uint32_t>();
        if (length > kMaxName) return nullptr;
        const std::string name = in.Text(length);
        int v[8];
        for (int& x : v) x = static_cast<int>(in.Get<uint32_t>());
        const UiSpriteRect r{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > static_cast<int>(width) ||
            r.y + r.height > static_cast<int>(height))
            return nullptr;
        atlas->Put(name, r);
    }
    const size_t pixels = static_cast<size_t>(width) * height * 4;
    if (!in.ok || bytes.size() - in.at != pixels + sizeof sum) return nullptr;
    atlas->image.width = static_cast<int>(width);
    atlas->image.height = static_cast<int>(height);
    atlas->image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.at),
                               bytes.begin() + static_cast<std::ptrdiff_t>(in.at + pixels));
    atlas->version = 1;
    return atlas;
}

std::shared_ptr<UiAtlas> AtlasCache::Load(const std::string& name, uint64_t key) const {
    if (!enabled()) return nullptr;
    auto bytes = ReadCacheFile(PathOf(name, key));
    return bytes ? Decode(*bytes, key) : nullptr;
}

bool AtlasCache::Store(const std::string& name, uint64_t key, const UiAtlas& atlas) const {
    return enabled() && WriteCacheFile(PathOf(name, key), Encode(atlas, key));
}

}  // namespace wk::content
