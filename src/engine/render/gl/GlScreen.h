#pragma once
// Whole-screen passes: the interface list over the picture, a smaller
// picture stretched over the screen, and reading the picture back.
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/InterfaceDrawList.h"
#include "engine/render/Rect.h"

namespace wk {
class GlDevice;
struct ImageEffect;
struct GlTarget;
}

namespace wk::gl {

// Draws every batch into the bound framebuffer; returns the draw calls made.
int DrawInterfaceList(GlDevice& device, const InterfaceDrawList& list, int width, int height);
// Each pixel of the bound framebuffer takes the nearest pixel of `texture`.
void Stretch(GlDevice& device, unsigned texture, int width, int height);
// Passes the picture in `a` through each effect, between `a` and `b`; the
// last writes into `viewport` of framebuffer `fbo`. Returns the passes made.
int RunEffects(GlDevice& device, const std::vector<ImageEffect*>& effects, GlTarget& a, GlTarget& b, unsigned fbo,
               const PixelRect& viewport);
// The bound framebuffer's picture, top row first, opaque.
Image ReadPicture(int width, int height);

}  // namespace wk::gl
