#pragma once
// The atlas painter's drawing kit: shapes as signed distance functions
// (negative inside, in design units with y up and the origin at the
// sprite's centre) and a canvas that fills them anti-aliased at any pixel
// density, with flat or gradient paint, outlines and soft shadows.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiBitmap.h"

namespace wk {
class FontFace;
}

namespace wk::content {

using Shape = std::function<float(Vec2)>;

namespace shape {
Shape Circle(Vec2 c, float r);
Shape Ellipse(Vec2 c, Vec2 radii);
// A box by centre and half size, its corners rounded by `radius`.
Shape Box(Vec2 c, Vec2 half, float radius = 0);
Shape Capsule(Vec2 a, Vec2 b, float r);
Shape Polygon(std::vector<Vec2> points);
// Points in turn on the outer and inner radius; the first at `angleDeg`.
Shape Star(Vec2 c, float outer, float inner, int points, float angleDeg = 90);
Shape Ring(Vec2 c, float r, float halfWidth);
// The part of a ring between two angles (degrees, counter-clockwise from +x).
Shape Arc(Vec2 c, float r, float halfWidth, float fromDeg, float toDeg);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape SmoothUnion(Shape a, Shape b, float k);
// Outline moved outwards by d (inwards for negative d); corners round.
Shape Grow(Shape a, float d);
Shape Move(Shape a, Vec2 by);
Shape Rotate(Shape a, Vec2 pivot, float degrees);
Shape Scale(Shape a, Vec2 pivot, float factor);
Shape MirrorX(Shape a);  // the shape and its mirror image across x = 0

// A line of text as a shape: glyph distance fields of `face` at `size`
// units, the ink's box centred on `centre`. `pixelsPerUnit` is the density
// it will be painted at.
Shape Text(const FontFace& face, const std::string& utf8, float size, Vec2 centre, float pixelsPerUnit,
           float tracking = 0);
}  // namespace shape

// A colour at each point.
struct Paint {
    std::function<Color(Vec2)> at;
    static Paint Solid(Color c);
    // From `top` at y0 to `bottom` at y1, clamped beyond.
    static Paint Vertical(Color top, Color bottom, float y0, float y1);
    static Paint Radial(Vec2 c, float r, Color inner, Color outer);
};

class Canvas {
public:
    // `size` in design units; pixels = size * pixelsPerUnit.
    Canvas(Vec2 size, float pixelsPerUnit);

    Vec2 size() const { return size_; }
    float pixelsPerUnit() const { return ppu_; }

    void Fill(const Shape& s, const Paint& p);
    void Fill(const Shape& s, Color c) { Fill(s, Paint::Solid(c)); }
    // A band of `width` centred on the outline.
    void Stroke(const Shape& s, float width, Color c);
    // A soft copy of the shape, `softness` units blurred each way.
    void Shadow(const Shape& s, Vec2 offset, float softness, Color c);

    UiBitmap ToBitmap() const;

private:
    // Blends the coverage and colour of every pixel; tiles of pixels where
    // `reach` (a distance that never overstates the true one) shows that
    // nothing can be covered are skipped.
    template <class F>
    void Cover(const Shape& reach, float margin, F&& coverageAndColour);

    Vec2 size_;
    float ppu_;
    int width_, height_;
    std::vector<float> rgba_;  // premultiplied
};

}  // namespace wk::content
