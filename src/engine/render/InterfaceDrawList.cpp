/*
 * Collects interface triangles into batches that share a texture and a clip rectangle, and keeps
 * the canvas rectangle they are measured in. Quad builds its two triangles and passes them through
 * Add.
 */
#include "engine/render/InterfaceDrawList.h"

namespace wk {

void InterfaceDrawList::SetCanvas(float left, float right, float bottom, float top) {
    canvas_ = {left, bottom, right - left, top - bottom};
    customCanvas_ = true;
}

void InterfaceDrawList::Add(const std::shared_ptr<Texture>& texture, const InterfaceVertex* vertices, size_t count,
                            PixelRect clip) {
    // Leftover vertices that make no whole triangle are dropped: 7 becomes 6, and 2 becomes 0.
    count -= count % 3;
    if (count == 0) return;
    // Comparing with the last batch alone keeps the drawing order: textures A, B, A give three
    // batches, because merging the second A into the first would draw it below B.
    if (batches_.empty() || batches_.back().texture != texture || !(batches_.back().clip == clip))
        batches_.push_back({texture, {}, clip});
    auto& v = batches_.back().vertices;
    v.insert(v.end(), vertices, vertices + count);
}

void InterfaceDrawList::Quad(const std::shared_ptr<Texture>& texture, const Rect& r, const Rect& uv, Color color,
                             PixelRect clip) {
    InterfaceVertex a{{r.x, r.y}, {uv.x, uv.y}, color};
    InterfaceVertex b{{r.x, r.yMax()}, {uv.x, uv.yMax()}, color};
    InterfaceVertex c{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color};
    InterfaceVertex d{{r.xMax(), r.y}, {uv.xMax(), uv.y}, color};
    InterfaceVertex tris[6] = {a, b, c, a, c, d};
    Add(texture, tris, 6, clip);
}

}  // namespace wk
