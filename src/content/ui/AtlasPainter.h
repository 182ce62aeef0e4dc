#pragma once
// Paints every sprite the interface uses into one atlas, at start-up, from
// code: item icons, position numbers, countdown lights, player tags, cups,
// medals, driver portraits, buttons, panels and small icons.
#include <cstdint>
#include <memory>

#include "engine/ui/UiAtlas.h"

namespace wk::content {

// The painted atlas, made on the first call and shared afterwards: read
// from the disk cache when it holds one painted from the same sources and
// fonts, else painted and stored there.
std::shared_ptr<UiAtlas> InterfaceAtlas();
// Paints a fresh atlas (what InterfaceAtlas caches).
std::shared_ptr<UiAtlas> PaintInterfaceAtlas();
// What the cached atlas is filed under: the painters' sources and the fonts.
uint64_t InterfaceAtlasKey();

// The groups of sprites, each adding its own to the builder.
void PaintFrameSprites(UiAtlasBuilder& atlas);
void PaintItemSprites(UiAtlasBuilder& atlas);
void PaintMedalSprites(UiAtlasBuilder& atlas);
void PaintButtonIconSprites(UiAtlasBuilder& atlas);
void PaintPortraitSprites(UiAtlasBuilder& atlas);
void PaintMenuSprites(UiAtlasBuilder& atlas);

}  // namespace wk::content
