/*
 * Draws shapes given as signed distances: functions that are negative inside, zero on the outline
 * and positive outside, in canvas units with the origin in the middle and y up. Builders and
 * combinators wrap such functions in one another, and a canvas samples the result at its pixel
 * centres. Fill and Shadow go through Cover, which skips tiles out of the shape's reach and blends
 * the rest into a float buffer; Stroke is a Fill of the outline. ToBitmap turns the buffer into
 * 8-bit pixels at the end.
 */
#include "content/ui/Paint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/FontFace.h"
#include "engine/ui/Utf8.h"

namespace wk::content {

namespace {
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Len(Vec2 v) { return std::sqrt(Dot(v, v)); }
Vec2 Dir(float deg) { return {std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)}; }
}  // namespace

namespace shape {

Shape Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return Len(p - c) - r; };
}

Shape Ellipse(Vec2 c, Vec2 r) {
    return [=](Vec2 p) {
        Vec2 q = p - c;
        // An estimate from the scaled radius k0 and its gradient, exact on the outline. With radii
        // 10 and 5, the point (20, 0) gives k0 = 2, k1 = 0.2 and a distance of 10. Near the centre
        // k1 vanishes, hence the early return. Both radii must be non-zero.
        float k0 = Len({q.x / r.x, q.y / r.y});
        float k1 = Len({q.x / (r.x * r.x), q.y / (r.y * r.y)});
        if (k1 < 1e-6f) return -std::min(r.x, r.y);
        return k0 * (k0 - 1.0f) / k1;
    };
}

Shape Box(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
        // The box is shrunk by the radius and the result grown by it again, which rounds the
        // corners without changing the outer size. With half = 20 and radius = 5, the square
        // corner gives q = (5, 5) and 7.07 - 5 = 2.07, so it lies outside. The radius must not
        // exceed the smaller half size.
        Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Capsule(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // The nearest point on the segment, as a fraction from a to b. The lower bound on the
        // divisor turns a segment of no length into a circle.
        float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f), 0.0f, 1.0f);
        return Len(pa - ba * h) - r;
    };
}

Shape Polygon(std::vector<Vec2> v) {
    // Combinators copy the shapes they take; the shared pointer lets those copies use one list of
    // points.
    auto pts = std::make_shared<std::vector<Vec2>>(std::move(v));
    return [pts](Vec2 p) {
        const auto& v = *pts;
        size_t n = v.size();
        if (n < 3) return 1e9f;
        float d = Dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            // Neighbouring points must differ, since an edge of no length would divide zero by
            // zero.
            Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            // Crossing count of a ray to +x decides inside or out.
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            // Each edge the ray crosses flips the sign, so the points may run in either direction.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Shape Star(Vec2 c, float outer, float inner, int points, float angleDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        // Tips and notches alternate, starting with a tip at angleDeg. Five points make ten
        // corners, 36 degrees apart.
        v.push_back(c + Dir(angleDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * r);
    }
    return Polygon(std::move(v));
}

Shape Ring(Vec2 c, float r, float halfWidth) {
    return [=](Vec2 p) { return std::fabs(Len(p - c) - r) - halfWidth; };
}

Shape Arc(Vec2 c, float r, float halfWidth, float fromDeg, float toDeg) {
    Vec2 a = c + Dir(fromDeg) * r, b = c + Dir(toDeg) * r;
    return [=](Vec2 p) {
        Vec2 q = p - c;
        float ang = std::atan2(q.y, q.x) * kRad2Deg;
        // The angle past the start, folded into 0 to 360; the 720 keeps fmod's argument positive.
        // From -100 to 100 the span is 200, so a point at 180 degrees gives 280 and falls to the
        // round ends. The span must stay below 360, as a full turn folds to 0; Ring draws that.
        float rel = std::fmod(ang - fromDeg + 720.0f, 360.0f);
        if (rel <= std::fmod(toDeg - fromDeg + 720.0f, 360.0f)) return std::fabs(Len(q) - r) - halfWidth;
        return std::min(Len(p - a), Len(p - b)) - halfWidth;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape Union(std::vector<Shape> shapes) {
    auto all = std::make_shared<std::vector<Shape>>(std::move(shapes));
    return [all](Vec2 p) {
        float d = 1e9f;
        for (const auto& s : *all) d = std::min(d, s(p));
        return d;
    };
}

Shape Intersect(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape SmoothUnion(Shape a, Shape b, float k) {
    return [=](Vec2 p) {
        float da = a(p), db = b(p);
        // Where the distances differ by k or more, h is 0 or 1 and this is a plain union. Where
        // they are equal, the surface swells by k / 4, or 0.5 for k = 2. k must not be zero.
        float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
        return db + (da - db) * h - k * h * (1.0f - h);
    };
}

Shape Grow(Shape a, float d) {
    return [=](Vec2 p) { return a(p) - d; };
}

Shape Move(Shape a, Vec2 by) {
    return [=](Vec2 p) { return a(p - by); };
}

Shape Rotate(Shape a, Vec2 pivot, float degrees) {
    // The sample point is turned backwards, which turns the shape forwards.
    float cs = std::cos(-degrees * kDeg2Rad), sn = std::sin(-degrees * kDeg2Rad);
    return [=](Vec2 p) {
        Vec2 q = p - pivot;
        return a(pivot + Vec2{q.x * cs - q.y * sn, q.x * sn + q.y * cs});
    };
}

Shape Scale(Shape a, Vec2 pivot, float f) {
    // Multiplying by f brings the distance back to canvas units, so edges and outlines keep their
    // width.
    return [=](Vec2 p) { return a(pivot + (p - pivot) / f) * f; };
}

Shape MirrorX(Shape a) {
    // Only the half of the shape at x >= 0 is ever sampled; whatever it has on the left is lost.
    return [=](Vec2 p) { return a({std::fabs(p.x), p.y}); };
}

Shape Text(const FontFace& face, const std::string& utf8, float size, Vec2 centre, float ppu, float tracking) {
    std::u32string text = DecodeUtf8(utf8);
    const float px = size * ppu;
    // The margin around each glyph within which its field holds distances: a quarter of the pixel
    // size, at least 4.
    const int pad = std::max(4, static_cast<int>(px * 0.25f));
    struct Placed {
        GlyphDistance field;
        float x;  // pen position in pixels
    };
    std::vector<Placed> glyphs;
    float pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Kerning and tracking apply between glyphs only, so tracking adds nothing after the last
        // one.
        if (i > 0) pen += face.Kerning(text[i - 1], text[i], px) + tracking * ppu;
        glyphs.push_back({face.DistanceField(text[i], px, pad), pen});
        pen += face.Advance(text[i], px);
    }
    // The grid spans every glyph's field; x right, y down from the baseline.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& g : glyphs) {
        // A glyph without a field adds to the pen position but not to the grid.
        if (g.field.width == 0) continue;
        x0 = std::min(x0, g.x + g.field.left);
        y0 = std::min(y0, static_cast<float>(g.field.top));
        x1 = std::max(x1, g.x + g.field.left + g.field.width);
        y1 = std::max(y1, static_cast<float>(g.field.top + g.field.height));
    }
    // Nothing to draw: far outside everywhere, so a fill leaves no mark.
    if (x1 <= x0) return [](Vec2) { return 1e9f; };
    struct Grid {
        int w, h;
        float x0, y0, pad;
        std::vector<float> d;
    };
    auto grid = std::make_shared<Grid>();
    grid->x0 = std::floor(x0);
    grid->y0 = std::floor(y0);
    grid->w = static_cast<int>(std::ceil(x1) - grid->x0) + 1;
    grid->h = static_cast<int>(std::ceil(y1) - grid->y0) + 1;
    grid->pad = static_cast<float>(pad);
    // Cells start at the margin's distance, and the smallest value wins where neighbouring fields
    // overlap.
    grid->d.assign(static_cast<size_t>(grid->w) * grid->h, grid->pad);
    for (const auto& g : glyphs)
        for (int y = 0; y < g.field.height; ++y)
            for (int x = 0; x < g.field.width; ++x) {
                int gx = static_cast<int>(std::lround(g.x + g.field.left - grid->x0)) + x;
                int gy = g.field.top - static_cast<int>(grid->y0) + y;
                if (gx < 0 || gy < 0 || gx >= grid->w || gy >= grid->h) continue;
                float& cell = grid->d[static_cast<size_t>(gy) * grid->w + gx];
                cell = std::min(cell, g.field.distance[static_cast<size_t>(y) * g.field.width + x]);
            }
    // The ink lies `pad` inside the grid's edges: centre it on `centre`.
    float inkX = grid->x0 + grid->w * 0.5f, inkY = grid->y0 + grid->h * 0.5f;
    return [grid, inkX, inkY, centre, ppu](Vec2 p) {
        float gx = (p.x - centre.x) * ppu + inkX - grid->x0 - 0.5f;
        // The grid's rows run downwards while y runs up, hence the sign. The half steps to the
        // cells' centres, where the samples lie.
        float gy = -(p.y - centre.y) * ppu + inkY - grid->y0 - 0.5f;
        float cx = std::clamp(gx, 0.0f, static_cast<float>(grid->w - 1));
        float cy = std::clamp(gy, 0.0f, static_cast<float>(grid->h - 1));
        // Stops one short of the last cell so that the neighbour read for blending exists; the
        // next line covers a grid one cell wide or high.
        int ix = std::min(static_cast<int>(cx), grid->w - 2), iy = std::min(static_cast<int>(cy), grid->h - 2);
        ix = std::max(ix, 0), iy = std::max(iy, 0);
        float tx = cx - ix, ty = cy - iy;
        auto at = [&](int x, int y) { return grid->d[static_cast<size_t>(std::min(y, grid->h - 1)) * grid->w + std::min(x, grid->w - 1)]; };
        float d = (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) + (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
        // Adds the way back to the grid, so the distance keeps growing outside it and Cover can
        // skip those tiles.
        d += std::sqrt((gx - cx) * (gx - cx) + (gy - cy) * (gy - cy));  // beyond the grid
        return d / ppu;
    };
}

}  // namespace shape

Paint Paint::Solid(Color c) {
    return {[c](Vec2) { return c; }};
}

Paint Paint::Vertical(Color top, Color bottom, float y0, float y1) {
    // top lies at y0 and bottom at y1. As y runs up, y0 is normally the larger; the two must
    // differ.
    return {[=](Vec2 p) { return Lerp(top, bottom, (p.y - y0) / (y1 - y0)); }};
}

Paint Paint::Radial(Vec2 c, float r, Color inner, Color outer) {
    return {[=](Vec2 p) { return Lerp(inner, outer, Len(p - c) / r); }};
}

Canvas::Canvas(Vec2 size, float ppu)
    : size_(size),
      ppu_(ppu),
      width_(std::max(1, static_cast<int>(std::lround(size.x * ppu)))),
      height_(std::max(1, static_cast<int>(std::lround(size.y * ppu)))),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0.0f) {}

template <class F>
void Canvas::Cover(const Shape& reach, float margin, F&& f) {
    // The shape is tested once per 8 by 8 tile, which spares the per-pixel work where it is far
    // away. margin widens the test, in units, for effects that reach past the outline.
    constexpr int kTile = 8;
    // From a tile's centre every pixel centre of it lies within this many units.
    const float tileReach = kTile * 0.7072f / ppu_ + margin + 1.0f / ppu_;
    for (int ty = 0; ty < height_; ty += kTile)
        for (int tx = 0; tx < width_; tx += kTile) {
            Vec2 centre{(tx + kTile * 0.5f) / ppu_ - size_.x * 0.5f, size_.y * 0.5f - (ty + kTile * 0.5f) / ppu_};
            // A fifth of slack for the shapes that are close to, not exactly, distances.
            if (reach(centre) * 0.8f > tileReach) continue;
            for (int j = ty; j < std::min(ty + kTile, height_); ++j)
                for (int i = tx; i < std::min(tx + kTile, width_); ++i) {
                    Vec2 p{(i + 0.5f) / ppu_ - size_.x * 0.5f, size_.y * 0.5f - (j + 0.5f) / ppu_};
                    Color c;
                    float a = f(p, c);
                    // Coverage times the colour's alpha: half a pixel of a 0.92 white weighs 0.46.
                    a *= c.a;
                    if (a <= 0) continue;
                    float* d = &rgba_[(static_cast<size_t>(j) * width_ + i) * 4];
                    float k = 1 - a;
                    // The buffer holds colours already multiplied by their alpha, so new paint
                    // goes over old with one factor, and ToBitmap has to divide it out.
                    d[0] = c.r * a + d[0] * k;
                    d[1] = c.g * a + d[1] * k;
                    d[2] = c.b * a + d[2] * k;
                    d[3] = a + d[3] * k;
                }
        }
}

void Canvas::Fill(const Shape& s, const Paint& paint) {
    Cover(s, 0, [&](Vec2 p, Color& c) {
        // The edge fades across one pixel centred on the outline: 0.5 on it, 0.25 a quarter pixel
        // outside, nothing from half a pixel on.
        float cov = std::clamp(0.5f - s(p) * ppu_, 0.0f, 1.0f);
        if (cov > 0) c = paint.at(p);
        return cov;
    });
}

void Canvas::Stroke(const Shape& s, float width, Color c) {
    // The line straddles the outline, half its width on each side.
    Fill([&](Vec2 p) { return std::fabs(s(p)) - width * 0.5f; }, c);
}

void Canvas::Shadow(const Shape& s, Vec2 offset, float softness, Color colour) {
    Shape moved = [&](Vec2 p) { return s(p - offset); };
    // The shadow reaches softness beyond the shape, so Cover needs that margin or its tiles would
    // cut the blur off.
    Cover(moved, softness, [&](Vec2 p, Color& c) {
        c = colour;
        float d = moved(p);
        // Full at softness inside the outline, half on it, gone at softness outside. softness must
        // be above zero.
        return 1.0f - math::SmoothStep(0.0f, 1.0f, (d + softness) / (2 * softness));
    });
}

UiBitmap Canvas::ToBitmap() const {
    UiBitmap b(width_, height_);
    for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i) {
        const float* s = &rgba_[i * 4];
        uint8_t* d = &b.pixels[i * 4];
        // Pixels without alpha become black and clear instead of dividing by zero.
        float a = std::clamp(s[3], 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? s[k] / a : 0.0f, 0.0f, 1.0f) * 255));
        d[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    return b;
}

}  // namespace wk::content
