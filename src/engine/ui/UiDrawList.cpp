/*
 * Turns rectangles of a widget's space into textured quads in root space and appends them to the
 * batches, in call order.
 */
#include "engine/ui/UiDrawList.h"

namespace wk {

void UiDrawList::Quad(const std::shared_ptr<Texture>& texture, const UiVertex corners[4]) {
    // Only the last batch is looked at, so textures A, B, A make three batches; merging the two A
    // batches would change what covers what.
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, {}, {}});
    Batch& b = batches_.back();
    // Indices count within the batch: its second quad starts at 4 and adds 4, 5, 6, 4, 6, 7.
    auto base = static_cast<uint32_t>(b.vertices.size());
    for (int i = 0; i < 4; ++i) b.vertices.push_back(corners[i]);
    // Clockwise seen from the camera, which looks along +z.
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) b.indices.push_back(base + k);
}

size_t UiDrawList::QuadCount() const {
    size_t n = 0;
    for (const auto& b : batches_) n += b.vertices.size() / 4;
    return n;
}

void UiDrawContext::Rect(const std::shared_ptr<Texture>& texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                         Color color) {
    if (max.x <= min.x || max.y <= min.y) return;
    color.a *= alpha;
    if (color.a <= 0.001f) return;
    UiVertex v[4] = {
        {toRoot.MultiplyPoint3x4({min.x, min.y, 0}), {uvMin.x, uvMin.y}, color},
        {toRoot.MultiplyPoint3x4({min.x, max.y, 0}), {uvMin.x, uvMax.y}, color},
        {toRoot.MultiplyPoint3x4({max.x, max.y, 0}), {uvMax.x, uvMax.y}, color},
        {toRoot.MultiplyPoint3x4({max.x, min.y, 0}), {uvMax.x, uvMin.y}, color},
    };
    for (auto& vv : v) vv.position.z = 0;  // order comes from the list, not from depth
    list.Quad(texture, v);
}

}  // namespace wk
