/*
 * Paints a square map of a track from the same layout that its scene is built from. The layers go
 * on from back to front: land, shadow, white edge, road, centre dashes, start line and frame. The
 * track is drawn as discs set at the layout's samples, close enough together to read as a band.
 */
#include "content/tracks/TrackImage.h"

#include <algorithm>
#include <cmath>

#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackTheme.h"
#include "engine/render/Texture.h"

namespace wk::content {

namespace {

void Disc(Texture& t, float cx, float cy, float r, Color c) {
    // Clipped to the texture, so a disc partly or wholly outside is harmless. The added 1 makes up
    // for the fraction that the cast drops.
    int x0 = std::max(0, static_cast<int>(cx - r)), x1 = std::min(t.width() - 1, static_cast<int>(cx + r) + 1);
    int y0 = std::max(0, static_cast<int>(cy - r)), y1 = std::min(t.height() - 1, static_cast<int>(cy + r) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if ((static_cast<float>(x) - cx) * (static_cast<float>(x) - cx) +
                    (static_cast<float>(y) - cy) * (static_cast<float>(y) - cy) <= r * r)
                t.SetPixel(x, y, c);
}

}  // namespace

std::shared_ptr<Texture> PaintTrackImage(const TrackSpec& aSpec, int aSize) {
    TrackLayout layout = TrackLayout::Build(aSpec);
    const TrackTheme& look = ThemeLook(aSpec.theme);
    auto tex = std::make_shared<Texture>(aSize, aSize, look.ground);
    tex->name = aSpec.name + "_Texture";
    tex->releaseAfterUpload = true;  // painted once; nothing reads it back

    // Land: a soft diagonal gradient with the theme's two ground colours.
    for (int y = 0; y < aSize; ++y)
        for (int x = 0; x < aSize; ++x) {
            float k = static_cast<float>(x + y) / static_cast<float>(2 * aSize);
            bool alt = ((x / 24 + y / 24) % 2) == 0;
            tex->SetPixel(x, y, Lerp(alt ? look.ground : look.groundAlt, look.hill, k * 0.6f));
        }

    Vec3 lo = layout.BoundsMin(), hi = layout.BoundsMax();
    // The longer side sets one scale for both axes, so the shape is not stretched. At 512 pixels,
    // a track of 1000 by 600 gets a scale of 0.43 and margins of 41 and 127 pixels.
    float span = std::max(hi.x - lo.x, hi.z - lo.z);
    float scale = static_cast<float>(aSize) * 0.84f / span;
    float ox = (static_cast<float>(aSize) - (hi.x - lo.x) * scale) / 2, oy = (static_cast<float>(aSize) - (hi.z - lo.z) * scale) / 2;
    // Rows run from the top, so north (+z) is drawn at the top.
    auto px = [&](const Vec3& p) { return Vec2{ox + (p.x - lo.x) * scale, static_cast<float>(aSize) - (oy + (p.z - lo.z) * scale)}; };

    const auto& samples = layout.Samples();
    const float roadR = std::max(2.5f, 7.0f * scale);
    // Each layer goes round the whole track before the next begins; in a single loop, later
    // shadows and edges would cover road already painted.
    for (const PathSample& s : samples) {
        Vec2 p = px(s.position);
        Disc(*tex, p.x + 2, p.y + 3, roadR + 3, Color::Bytes(40, 30, 30));  // drop shadow
    }
    for (const PathSample& s : samples) {
        Vec2 p = px(s.position);
        Disc(*tex, p.x, p.y, roadR + 2, Color::White());
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        const PathSample& s = samples[i];
        Vec2 p = px(s.position);
        // Where a sample has several marks, bridge wins over tunnel and tunnel over jump.
        Color c = s.bridge ? look.wood : s.tunnel ? look.rockDark : s.jump ? look.accentB : look.road;
        Disc(*tex, p.x, p.y, roadR, c);
    }
    for (size_t i = 0; i < samples.size(); i += 2)
        if ((i / 6) % 2 == 0) {
            Vec2 p = px(samples[i].position);
            Disc(*tex, p.x, p.y, std::max(0.8f, roadR * 0.18f), look.line);
        }
    // Start line: a chequered bar across the road.
    const PathSample& s0 = samples[0];
    // Runs from one road edge to the other. For odd negative k the remainder is -1, which still
    // counts as true, so the colours alternate across zero.
    for (int k = -4; k <= 4; ++k) {
        Vec2 p = px(s0.Side(static_cast<float>(k) * s0.HalfRoad() / 4));
        Disc(*tex, p.x, p.y, std::max(1.5f, roadR * 0.35f), k % 2 ? Color::Black() : Color::White());
    }
    // A frame in the theme's accent.
    for (int y = 0; y < aSize; ++y)
        for (int x = 0; x < aSize; ++x)
            if (x < 4 || y < 4 || x >= aSize - 4 || y >= aSize - 4) tex->SetPixel(x, y, look.accentA);
    tex->Apply();
    return tex;
}

}  // namespace wk::content
