#pragma once
// Paints every sprite the interface uses into one atlas, at start-up, from
// code: item icons, position numbers, countdown lights, player tags, cups,
// medals, driver portraits, buttons, panels and small icons.
#include <memory>

#include "engine/ui/UiAtlas.h"

namespace wk::content {

// The painted atlas; painted on the first call and shared afterwards.
std::shared_ptr<UiAtlas> InterfaceAtlas();
// Paints a fresh atlas (what InterfaceAtlas caches).
std::shared_ptr<UiAtlas> PaintInterfaceAtlas();

// The groups of sprites, each adding its own to the builder.
void PaintFrameSprites(UiAtlasBuilder& atlas);
void PaintItemSprites(UiAtlasBuilder& atlas);
void PaintMedalSprites(UiAtlasBuilder& atlas);
void PaintButtonIconSprites(UiAtlasBuilder& atlas);
void PaintPortraitSprites(UiAtlasBuilder& atlas);

}  // namespace wk::content
