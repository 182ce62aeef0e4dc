#pragma once
// The house style of the painted interface: one palette, a dark ink outline
// around every shape, a soft shadow below, gradients lit from above and a
// gloss on the upper half ("stickers"), and the sizes sprites are painted at.
#include <string>

#include "content/ui/Paint.h"
#include "engine/ui/UiAtlas.h"

namespace wk::content {

// Atlas pixels per canvas unit: sharp up to 1920 x 1080 and beyond.
inline constexpr float kAtlasDensity = 2.0f;

constexpr Color Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

namespace palette {
inline constexpr Color kInk = Hex(0x23264A);
inline constexpr Color kShadow = Hex(0x141630, 0.35f);
inline constexpr Color kWhite = Hex(0xFFFFFF);
inline constexpr Color kCream = Hex(0xFFF6E0);
inline constexpr Color kCreamDark = Hex(0xF2DEB3);
inline constexpr Color kRed = Hex(0xFF5A5F), kRedDark = Hex(0xD62839);
inline constexpr Color kOrange = Hex(0xFFA62B), kOrangeDark = Hex(0xE96A0C);
inline constexpr Color kYellow = Hex(0xFFE066), kYellowDark = Hex(0xF5B700);
inline constexpr Color kGreen = Hex(0x6BE07A), kGreenDark = Hex(0x23A455);
inline constexpr Color kBlue = Hex(0x5AC8FA), kBlueDark = Hex(0x2272D9);
inline constexpr Color kPurple = Hex(0xB38CFF), kPurpleDark = Hex(0x7046D8);
inline constexpr Color kPink = Hex(0xFF9EC7), kPinkDark = Hex(0xF0508C);
inline constexpr Color kTeal = Hex(0x5EE6D0), kTealDark = Hex(0x16A99A);
inline constexpr Color kGrey = Hex(0xD5DBE5), kGreyDark = Hex(0x8B95A8);
inline constexpr Color kBrown = Hex(0xC98B55), kBrownDark = Hex(0x8A5530);
inline constexpr Color kGold = Hex(0xFFE27A), kGoldDark = Hex(0xF2A300);
inline constexpr Color kSilver = Hex(0xF4F7FB), kSilverDark = Hex(0x9EADC2);
inline constexpr Color kBronze = Hex(0xFFBE8A), kBronzeDark = Hex(0xC2642A);
}  // namespace palette

// Shadow, ink outline, top-lit gradient between `top` and `bottom` over the
// vertical span [y0, y1] (top to bottom), then a gloss on the upper part.
struct StickerStyle {
    float outline = 3.5f;
    bool gloss = true;
    bool shadow = true;
};
void Sticker(Canvas& c, const Shape& s, Color top, Color bottom, float y0, float y1, StickerStyle style = {});

// One part of a many-part icon: outline, gradient and gloss, no shadow
// (give the whole silhouette one with DropShadow first).
void Part(Canvas& c, const Shape& s, Color top, Color bottom, float y0, float y1, float outline = 3.5f,
          bool gloss = true);
void DropShadow(Canvas& c, const Shape& silhouette, float outline = 3.5f);
// A flat ink-outlined shape (details on top of parts).
void Flat(Canvas& c, const Shape& s, Color fill, float outline = 2.5f);

// Writes the canvas into the atlas under `name` (sliced by `border` units on every side when > 0).
void AddSprite(UiAtlasBuilder& atlas, const std::string& name, const Canvas& c, float border = 0);

}  // namespace wk::content
