#pragma once
// A sprite atlas: one RGBA image and named rectangles in it. A sprite with
// borders is drawn nine-sliced: its corners keep their size and its edges
// and centre stretch. Atlas pixels map to canvas units by pixelsPerUnit, so
// an atlas painted at twice the canvas size stays sharp on large screens.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiBitmap.h"

namespace wk {

struct UiSpriteRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, y down from the atlas top
    // Nine-slice borders in pixels (0: no slicing on that side).
    int left = 0, right = 0, top = 0, bottom = 0;
    bool Sliced() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

class UiAtlas {
public:
    UiBitmap image;
    float pixelsPerUnit = 1.0f;
    // Bumped whenever image or rects change, so textures follow.
    int version = 0;
    // Set by atlases that can make their pixels again (from a cache file, by
    // painting): such an atlas gives its pixels to the texture it is drawn
    // from (image keeps its size) and makes them again when asked.
    std::function<std::vector<uint8_t>()> remakePixels;
    // Set by atlases that have their half-size image at hand (made by the
    // build): it is what a GPU drawing at half density is given, and the
    // full pixels are not made for it. An image of another size is ignored.
    std::function<UiBitmap()> makeHalf;
    // Makes released pixels again; true when image holds its pixels.
    bool EnsurePixels();
    void ReleasePixels();
    // The image at half size: each pixel the mean of a 2 x 2 block
    // (straight alpha, as mipmaps are made).
    static UiBitmap Halved(const UiBitmap& aBitmap);

    const UiSpriteRect* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    // The sprite's size in canvas units.
    Vec2 SizeOf(const std::string& name) const;
    void Put(const std::string& name, const UiSpriteRect& rect) { rects_[name] = rect; }

private:
    std::map<std::string, UiSpriteRect> rects_;
};

// Packs named bitmaps into one atlas (rows by descending height), with a
// gutter of repeated edge pixels around each sprite against filtering bleed.
class UiAtlasBuilder {
public:
    struct Borders {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    void Add(const std::string& name, UiBitmap bitmap);
    void Add(const std::string& name, UiBitmap bitmap, Borders borders);
    bool Has(const std::string& name) const;
    size_t Count() const { return items_.size(); }
    // maxWidth in pixels; the height is what the sprites need, in steps of 64.
    std::shared_ptr<UiAtlas> Build(int maxWidth, float pixelsPerUnit) const;

private:
    struct Item {
        std::string name;
        UiBitmap bitmap;
        Borders borders;
    };
    std::vector<Item> items_;
};

}  // namespace wk
