#include "content/ui/AtlasPainter.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/GameContent.h"
#include "content/cache/AtlasCache.h"
#include "content/cache/CacheFiles.h"
#include "content/ui/InterfaceFonts.h"
#include "content/ui/PaintStyle.h"

namespace wk::content {

const char* AtlasSourceHash();  // generated from the painters' sources

std::shared_ptr<UiAtlas> PaintInterfaceAtlas() {
    UiAtlasBuilder builder;
    PaintFrameSprites(builder);
    PaintItemSprites(builder);
    PaintMedalSprites(builder);
    PaintButtonIconSprites(builder);
    PaintPortraitSprites(builder);
    PaintMenuSprites(builder);
    return builder.Build(2048, kAtlasDensity);
}

uint64_t InterfaceAtlasKey() {
    // The font's bytes, not its file's date: a page's packaged copy has dates of its own.
    std::ifstream in(kDisplayFontPath, std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return HashText(font, HashText(AtlasSourceHash()));
}

std::string BakedInterfaceAtlasPath(const std::string& folder) { return folder + "/Interface.atlas"; }
std::string BakedHalfAtlasPath(const std::string& folder) { return folder + "/Interface-half.atlas"; }

namespace {
std::shared_ptr<UiAtlas> ReadAtlasFile(const std::string& path, uint64_t key) {
    std::ifstream in(path, std::ios::binary);
    return in ? AtlasCache::Decode(in, key) : nullptr;
}

bool WriteBakedFile(const std::string& path, const std::string& bytes, std::string* aMessage) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            if (aMessage) *aMessage = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec && aMessage) *aMessage = "cannot write " + path + ": " + ec.message();
    return !ec;
}

// The baked atlas with its rectangles only: the pixels, full or at half
// size, are read from the baked files when the texture is made (else come
// from the cache or the painters).
std::shared_ptr<UiAtlas> OpenBakedAtlas(const std::string& folder, uint64_t key, const AtlasCache& cache) {
    const std::string full = BakedInterfaceAtlasPath(folder), half = BakedHalfAtlasPath(folder);
    std::ifstream in(full, std::ios::binary);
    auto atlas = in ? AtlasCache::DecodeHead(in, key) : nullptr;
    if (!atlas) return nullptr;
    atlas->remakePixels = [full, cache, key] {
        auto again = ReadAtlasFile(full, key);
        if (!again) again = cache.Load("Interface", key);
        return (again ? again : PaintInterfaceAtlas())->image.pixels;
    };
    atlas->makeHalf = [half, key] {
        auto small = ReadAtlasFile(half, key);
        return small ? std::move(small->image) : UiBitmap();
    };
    return atlas;
}
}  // namespace

bool BakeInterfaceAtlas(const std::string& folder, std::string* aMessage) {
    const uint64_t key = InterfaceAtlasKey();
    const std::string full = BakedInterfaceAtlasPath(folder), half = BakedHalfAtlasPath(folder);
    std::error_code ec;
    if (ReadAtlasFile(full, key) && ReadAtlasFile(half, key)) {
        // Up to date: dated now, so that the build sees it made.
        for (const std::string& f : {full, half})
            std::filesystem::last_write_time(f, std::filesystem::file_time_type::clock::now(), ec);
        return true;
    }
    std::filesystem::create_directories(folder, ec);
    const auto atlas = PaintInterfaceAtlas();
    UiAtlas small;
    small.image = UiAtlas::Halved(atlas->image);
    small.pixelsPerUnit = atlas->pixelsPerUnit / 2;
    return WriteBakedFile(half, AtlasCache::Encode(small, key), aMessage) &&
           WriteBakedFile(full, AtlasCache::Encode(*atlas, key), aMessage);
}

std::shared_ptr<UiAtlas> InterfaceAtlas() {
    static std::shared_ptr<UiAtlas> atlas = [] {
        const uint64_t key = InterfaceAtlasKey();
        const AtlasCache cache(CacheFolder("interface"));
        if (auto baked = OpenBakedAtlas(BakedDir(), key, cache)) return baked;
        auto atlas = cache.Load("Interface", key);
        if (!atlas) {
            atlas = PaintInterfaceAtlas();
            cache.Store("Interface", key, *atlas);
        }
        // Once on the GPU the pixels are freed; asked again, they come from
        // the cache (or the painters).
        atlas->remakePixels = [cache, key] {
            auto again = cache.Load("Interface", key);
            return (again ? again : PaintInterfaceAtlas())->image.pixels;
        };
        return atlas;
    }();
    return atlas;
}

}  // namespace wk::content
