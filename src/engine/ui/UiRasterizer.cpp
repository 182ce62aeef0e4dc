/*
 * Draws triangles on the CPU by testing pixel centres against three edge functions. RasterizeRoot
 * sizes and clears a bitmap, then RasterizeDrawList converts each batch's canvas vertices to
 * pixels with y down and passes them to DrawTriangle. Pixels are blended as they come, so the
 * order of batches and triangles decides what lies on top.
 */
#include "engine/ui/UiRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/render/Texture.h"
#include "engine/ui/UiRoot.h"

namespace wk {

namespace {

struct ScreenVertex {
    float x, y;  // pixels, y down
    Vec2 uv;
    Color color;
};

// Positions in fixed point (1/256 pixel), so that the edge shared by two
// triangles gives exactly opposite values in both and every pixel centre on
// it is drawn by one of them only.
constexpr int64_t kSub = 256;

struct Fixed {
    int64_t x, y;
};

Fixed ToFixed(float x, float y) { return {std::llround(x * kSub), std::llround(y * kSub)}; }

// Twice the signed area of the triangle a, b, p: zero when p is on the line, with the sign telling
// the side.
int64_t Edge(Fixed a, Fixed b, Fixed p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Of the two directions of an edge, pixels exactly on it belong to one.
bool OwnsEdge(Fixed a, Fixed b) { return b.y - a.y < 0 || (b.y == a.y && b.x - a.x > 0); }

void DrawTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const Texture* tex, UiBitmap& target) {
    Fixed fa = ToFixed(a.x, a.y), fb = ToFixed(b.x, b.y), fc = ToFixed(c.x, c.y);
    int64_t area = Edge(fa, fb, fc);
    if (area == 0) return;
    // Swapping two corners makes the area positive, so inside always means three non-negative edge
    // values. Vertices and fixed points must be swapped together to stay matched.
    if (area < 0) {
        std::swap(b, c);
        std::swap(fb, fc);
        area = -area;
    }
    // The bounding box is clipped to the target, so parts of a triangle outside the picture cost
    // nothing and write nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    // Each edge is named after the corner opposite it, whose weight it gives.
    const bool ownA = OwnsEdge(fb, fc), ownB = OwnsEdge(fc, fa), ownC = OwnsEdge(fa, fb);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The centre of pixel 3 is at 3 * 256 + 128 = 896.
            Fixed p{x * kSub + kSub / 2, y * kSub + kSub / 2};
            int64_t ea = Edge(fb, fc, p), eb = Edge(fc, fa, p), ec = Edge(fa, fb, p);
            if (ea < 0 || eb < 0 || ec < 0) continue;
            if ((ea == 0 && !ownA) || (eb == 0 && !ownB) || (ec == 0 && !ownC)) continue;
            // Taking the third weight as the remainder makes the three add up to 1.
            float wa = float(ea) / float(area), wb = float(eb) / float(area), wc = 1.0f - wa - wb;
            Vec2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
            Color col = a.color * wa + b.color * wb + c.color * wc;
            Color s = tex ? tex->Sample(uv.x, uv.y) : Color::White();
            Color out{std::min(1.0f, s.r * col.r), std::min(1.0f, s.g * col.g), std::min(1.0f, s.b * col.b), 1};
            target.Blend(x, y, out, std::clamp(s.a * col.a, 0.0f, 1.0f));
        }
}

}  // namespace

void RasterizeDrawList(const UiDrawList& list, const CanvasMapping& m, UiBitmap& target) {
    for (const auto& batch : list.batches()) {
        // Without a usable texture the batch is drawn in its plain vertex colours.
        const Texture* tex = batch.texture && !batch.texture->Missing() ? batch.texture.get() : nullptr;
        auto toScreen = [&](const UiVertex& v) {
            Vec2 s = m.CanvasToScreen({v.position.x, v.position.y});
            return ScreenVertex{s.x, m.screenHeight - s.y, v.uv, v.color};
        };
        // The bound leaves out an incomplete triangle at the end of the indices.
        for (size_t i = 0; i + 2 < batch.indices.size(); i += 3)
            DrawTriangle(toScreen(batch.vertices[batch.indices[i]]), toScreen(batch.vertices[batch.indices[i + 1]]),
                         toScreen(batch.vertices[batch.indices[i + 2]]), tex, target);
    }
}

UiBitmap RasterizeRoot(const UiRoot& root, Color background) {
    const CanvasMapping& m = root.mapping();
    UiBitmap out(static_cast<int>(std::lround(m.screenWidth)), static_cast<int>(std::lround(m.screenHeight)));
    out.Clear(background);
    RasterizeDrawList(root.drawList(), m, out);
    return out;
}

}  // namespace wk
