/*
 * Packs bitmaps into a single image with named rectangles, and looks sprites up in the result. The
 * builder collects items through Add(); Build() sorts them by height, assigns places in rows, then
 * copies each sprite with its gutter and records its rectangle with Put(). An atlas with a
 * remakePixels function may drop its pixels through ReleasePixels(), so code that reads them calls
 * EnsurePixels() first; the image's size and the rectangles stay valid meanwhile.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace wk {

const UiSpriteRect* UiAtlas::Find(const std::string& name) const {
    auto it = rects_.find(name);
    return it == rects_.end() ? nullptr : &it->second;
}

std::vector<std::string> UiAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, r] : rects_) out.push_back(n);
    return out;
}

// Released pixels are recognised by their length not matching width * height * 4. A remake of the
// wrong length is logged and replaced by transparent pixels, so that reads through At() stay in
// bounds.
bool UiAtlas::EnsurePixels() {
    const size_t size = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.pixels.size() != size && remakePixels) {
        image.pixels = remakePixels();
        if (image.pixels.size() != size) {
            Log::Error("UiAtlas: its pixels could not be made again");
            image.pixels.assign(size, 0);
        }
    }
    return image.pixels.size() == size;
}

// An odd size rounds down, but not below 1: 5 by 1 becomes 2 by 1. With released pixels the result
// is a transparent image of the half size.
UiBitmap UiAtlas::Halved(const UiBitmap& b) {
    UiBitmap out(std::max(1, b.width / 2), std::max(1, b.height / 2));
    if (!b.pixels.empty()) out.pixels = HalvedRgba(b.pixels.data(), b.width, b.height);
    return out;
}

void UiAtlas::ReleasePixels() {
    if (remakePixels) std::vector<uint8_t>().swap(image.pixels);  // frees the memory, unlike clear()
}

Vec2 UiAtlas::SizeOf(const std::string& name) const {
    const UiSpriteRect* r = Find(name);
    if (!r) return {};
    // A sprite 64 pixels wide at 2 pixels per unit is 32 units wide.
    return {r->width / pixelsPerUnit, r->height / pixelsPerUnit};
}

void UiAtlasBuilder::Add(const std::string& name, UiBitmap bitmap) { Add(name, std::move(bitmap), Borders{}); }

void UiAtlasBuilder::Add(const std::string& name, UiBitmap bitmap, Borders borders) {
    // An empty bitmap becomes one transparent pixel, because the gutter copy in Build() needs at
    // least one pixel to clamp to.
    if (bitmap.Empty()) bitmap = UiBitmap(1, 1);
    for (auto& it : items_)
        if (it.name == name) {
            Log::Warning("UiAtlasBuilder: sprite " + name + " added twice; the last one stays");
            it.bitmap = std::move(bitmap);
            it.borders = borders;
            return;
        }
    items_.push_back({name, std::move(bitmap), borders});
}

bool UiAtlasBuilder::Has(const std::string& name) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.name == name; });
}

namespace {
// Gives fully transparent pixels the colour of a neighbour that has one, so
// that filtering at a sprite's edge fades its own colour, not black.
void BleedColours(UiBitmap& b, int passes) {
    // Marks the pixels whose colour counts. Filled pixels keep alpha 0, so the sprite looks the
    // same when drawn unfiltered.
    std::vector<uint8_t> known(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) known[static_cast<size_t>(y) * b.width + x] = b.At(x, y)[3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Newly filled pixels count only from the next pass, so colour spreads by one pixel a
        // pass, whatever the scan order.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                if (known[static_cast<size_t>(y) * b.width + x]) continue;
                int r = 0, g = 0, bl = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= b.width || ny >= b.height) continue;
                        if (!known[static_cast<size_t>(ny) * b.width + nx]) continue;
                        const uint8_t* p = b.At(nx, ny);
                        r += p[0], g += p[1], bl += p[2], ++n;
                    }
                if (n == 0) continue;
                uint8_t* p = b.At(x, y);
                p[0] = static_cast<uint8_t>(r / n), p[1] = static_cast<uint8_t>(g / n), p[2] = static_cast<uint8_t>(bl / n);
                next[static_cast<size_t>(y) * b.width + x] = 1;
            }
        known.swap(next);
    }
}
}  // namespace

std::shared_ptr<UiAtlas> UiAtlasBuilder::Build(int maxWidth, float pixelsPerUnit) const {
    constexpr int kGutter = 4;
    std::vector<const Item*> order;
    for (const auto& it : items_) order.push_back(&it);
    // Tallest first lets a row's first sprite set its height; the stable sort keeps equal heights
    // in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](const Item* a, const Item* b) { return a->bitmap.height > b->bitmap.height; });

    struct Place {
        const Item* item;
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, rowHeight = 0;
    for (const Item* it : order) {
        // A 20 by 10 sprite takes a 28 by 18 cell.
        int w = it->bitmap.width + 2 * kGutter, h = it->bitmap.height + 2 * kGutter;
        if (w > maxWidth) {
            Log::Error("UiAtlasBuilder: sprite " + it->name + " is wider than the atlas; skipped");
            continue;
        }
        if (x + w > maxWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        places.push_back({it, x + kGutter, y + kGutter});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    // GL 3 and WebGL 2 take any size: round up to whole rows of 64 only.
    int height = std::max(64, (y + rowHeight + 63) / 64 * 64);

    auto atlas = std::make_shared<UiAtlas>();
    atlas->pixelsPerUnit = pixelsPerUnit;
    // If the rows end at 130, height is (130 + 63) / 64 * 64 = 192.
    atlas->image = UiBitmap(maxWidth, height);
    for (const Place& p : places) {
        // A copy, as bleeding must not alter the builder's own item.
        UiBitmap b = p.item->bitmap;
        BleedColours(b, 3);
        // Gutter: each pixel takes its nearest sprite pixel.
        for (int gy = -kGutter; gy < b.height + kGutter; ++gy)
            for (int gx = -kGutter; gx < b.width + kGutter; ++gx) {
                int sx = std::clamp(gx, 0, b.width - 1), sy = std::clamp(gy, 0, b.height - 1);
                std::copy_n(b.At(sx, sy), 4, atlas->image.At(p.x + gx, p.y + gy));
            }
        const auto& bd = p.item->borders;
        atlas->Put(p.item->name, {p.x, p.y, b.width, b.height, bd.left, bd.right, bd.top, bd.bottom});
    }
    atlas->version = 1;
    return atlas;
}

}  // namespace wk
