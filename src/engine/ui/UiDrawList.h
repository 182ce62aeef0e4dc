#pragma once
// The geometry of one interface frame: quads in root canvas units, in draw
// order, grouped into batches of consecutive quads that share a texture.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace wk {

class Texture;
class UiSystem;

struct UiVertex {
    Vec3 position;
    Vec2 uv;  // GL convention: v = 0 at the bottom row
    Color color;
};

class UiDrawList {
public:
    struct Batch {
        std::shared_ptr<Texture> texture;
        std::vector<UiVertex> vertices;
        std::vector<uint32_t> indices;
    };

    // corners: bottom-left, top-left, top-right, bottom-right.
    void Quad(const std::shared_ptr<Texture>& texture, const UiVertex corners[4]);
    void Clear() { batches_.clear(); }
    const std::vector<Batch>& batches() const { return batches_; }
    size_t QuadCount() const;

private:
    std::vector<Batch> batches_;
};

// What a widget needs to emit its quads: the matrix from its own space to
// the root's, the screen pixels per unit there, and its inherited alpha.
struct UiDrawContext {
    UiDrawList& list;
    UiSystem& system;
    Mat4 toRoot;
    float pixelsPerUnit = 1;
    float alpha = 1;

    // An axis-aligned rectangle of the widget's space with texture
    // coordinates uvMin (bottom-left) to uvMax (top-right).
    void Rect(const std::shared_ptr<Texture>& texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
};

}  // namespace wk
