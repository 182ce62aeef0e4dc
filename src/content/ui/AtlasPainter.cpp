#include "content/ui/AtlasPainter.h"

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
    uint64_t key = HashText(AtlasSourceHash());
    for (const char* font : {kDisplayFontPath, kTextFontPath, kCjkFontPath}) key = HashFileStamp(font, key);
    return key;
}

std::shared_ptr<UiAtlas> InterfaceAtlas() {
    static std::shared_ptr<UiAtlas> atlas = [] {
        const AtlasCache cache(CacheFolder("interface"));
        const uint64_t key = InterfaceAtlasKey();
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
