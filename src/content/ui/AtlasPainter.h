#pragma once
// Paints every sprite the interface uses into one atlas, at start-up, from
// code: item icons, position numbers, countdown lights, player tags, cups,
// medals, driver portraits, buttons, panels and small icons.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/UiAtlas.h"

namespace wk::content {

// The painted atlas, made on the first call and shared afterwards: from
// the files the build baked (BakedDir()) when they were painted from the
// same sources and font (its pixels read only when a texture is made of
// them), else from the disk cache, else painted and stored in the cache.
std::shared_ptr<UiAtlas> InterfaceAtlas();
// Paints a fresh atlas (what InterfaceAtlas reads back).
std::shared_ptr<UiAtlas> PaintInterfaceAtlas();
// What the atlas is filed under: the painters' sources and the font they
// paint with.
uint64_t InterfaceAtlasKey();
// The baked atlas files in `folder`: the atlas, and its image at half
// size (what a screen that shows no more than half the atlas's density is
// drawn from).
std::string BakedInterfaceAtlasPath(const std::string& folder);
std::string BakedHalfAtlasPath(const std::string& folder);
// Writes the baked atlas files into `folder` unless it holds them already;
// false (with a message) when they cannot be written.
bool BakeInterfaceAtlas(const std::string& folder, std::string* aMessage);

// The groups of sprites, each adding its own to the builder.
void PaintFrameSprites(UiAtlasBuilder& atlas);
void PaintItemSprites(UiAtlasBuilder& atlas);
void PaintMedalSprites(UiAtlasBuilder& atlas);
void PaintButtonIconSprites(UiAtlasBuilder& atlas);
void PaintPortraitSprites(UiAtlasBuilder& atlas);
void PaintMenuSprites(UiAtlasBuilder& atlas);

}  // namespace wk::content
