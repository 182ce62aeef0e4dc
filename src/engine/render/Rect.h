#pragma once
// A rectangle by its lower-left corner and size (viewports, pixel areas).
namespace wk {

struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Overlaps(const PixelRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace wk
