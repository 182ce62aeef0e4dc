#pragma once
// Immediate 2D drawing for the interface, after every camera of the frame:
// textured, coloured triangles in canvas units, drawn in the order they
// were added with alpha blending, no depth test and an orthographic
// projection of the canvas rectangle onto the whole screen (or offscreen
// picture). The renderer clears the list after each frame it draws, so
// the interface adds its widgets every frame, e.g. from a callback set
// with Renderer::SetInterfaceCallback, which runs just before the list is
// drawn. A null texture draws plain colour.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace wk {

struct InterfaceVertex {
    Vec2 position;  // canvas units
    Vec2 uv;        // v = 0 at the bottom of the texture
    Color color = Color::White();
};

struct InterfaceBatch {
    std::shared_ptr<Texture> texture;
    std::vector<InterfaceVertex> vertices;  // three per triangle
    // Screen pixels (lower left origin) outside which nothing draws; empty: none.
    PixelRect clip;
};

class InterfaceDrawList {
public:
    // The canvas rectangle mapped onto the screen: left, right, bottom, top.
    // By default the screen in pixels with the origin at the lower left.
    void SetCanvas(float left, float right, float bottom, float top);
    void ResetCanvas() { customCanvas_ = false; }
    bool customCanvas() const { return customCanvas_; }
    Rect canvas() const { return canvas_; }

    // Adds triangles; consecutive triangles with the same texture and clip
    // share a batch.
    void Add(const std::shared_ptr<Texture>& texture, const InterfaceVertex* vertices, size_t count,
             PixelRect clip = {});
    // An axis-aligned quad: `rect` in canvas units, `uv` in texture units.
    void Quad(const std::shared_ptr<Texture>& texture, const Rect& rect, const Rect& uv, Color color,
              PixelRect clip = {});
    void Clear() { batches_.clear(); }
    bool Empty() const { return batches_.empty(); }
    const std::vector<InterfaceBatch>& batches() const { return batches_; }

private:
    std::vector<InterfaceBatch> batches_;
    Rect canvas_;
    bool customCanvas_ = false;
};

}  // namespace wk
