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

namespace {
std::shared_ptr<UiAtlas> ReadAtlasFile(const std::string& path, uint64_t key) {
    std::ifstream in(path, std::ios::binary);
    return in ? AtlasCache::Decode(in, key) : nullptr;
}
}  // namespace

bool BakeInterfaceAtlas(const std::string& folder, std::string* aMessage) {
    const uint64_t key = InterfaceAtlasKey();
    const std::string path = BakedInterfaceAtlasPath(folder);
    std::error_code ec;
    if (ReadAtlasFile(path, key)) {
        // Up to date: dated now, so that the build sees it made.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
        return true;
    }
    std::filesystem::create_directories(folder, ec);
    const std::string bytes = AtlasCache::Encode(*PaintInterfaceAtlas(), key);
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            if (aMessage) *aMessage = "cannot write " + temporary;
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec && aMessage) *aMessage = "cannot write " + path + ": " + ec.message();
    return !ec;
}

std::shared_ptr<UiAtlas> InterfaceAtlas() {
    static std::shared_ptr<UiAtlas> atlas = [] {
        const uint64_t key = InterfaceAtlasKey();
        const std::string baked = BakedInterfaceAtlasPath(BakedDir());
        const AtlasCache cache(CacheFolder("interface"));
        auto atlas = ReadAtlasFile(baked, key);
        if (!atlas) atlas = cache.Load("Interface", key);
        if (!atlas) {
            atlas = PaintInterfaceAtlas();
            cache.Store("Interface", key, *atlas);
        }
        // Once on the GPU the pixels are freed; asked again, they come from
        // the baked file, the cache or the painters.
        atlas->remakePixels = [baked, cache, key] {
            auto again = ReadAtlasFile(baked, key);
            if (!again) again = cache.Load("Interface", key);
            return (again ? again : PaintInterfaceAtlas())->image.pixels;
        };
        return atlas;
    }();
    return atlas;
}

}  // namespace wk::content
