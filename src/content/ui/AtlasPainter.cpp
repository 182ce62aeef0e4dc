#include "content/ui/AtlasPainter.h"

#include "content/ui/PaintStyle.h"

namespace wk::content {

std::shared_ptr<UiAtlas> PaintInterfaceAtlas() {
    UiAtlasBuilder builder;
    PaintFrameSprites(builder);
    PaintItemSprites(builder);
    PaintMedalSprites(builder);
    PaintButtonIconSprites(builder);
    PaintPortraitSprites(builder);
    return builder.Build(2048, kAtlasDensity);
}

std::shared_ptr<UiAtlas> InterfaceAtlas() {
    static std::shared_ptr<UiAtlas> atlas = PaintInterfaceAtlas();
    return atlas;
}

}  // namespace wk::content
