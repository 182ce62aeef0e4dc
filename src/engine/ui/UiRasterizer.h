#pragma once
// A software stand-in for the renderer's interface pass: draws a draw list
// into a picture as the "Interface" material would (bilinear texture
// sample times vertex colour, straight alpha blended over, in list order).
// Used by tests and by the harness to look at interface trees without GL.
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/UiBitmap.h"
#include "engine/ui/UiDrawList.h"

namespace wk {

class UiRoot;

// Draws over `target`, whose size is the mapping's screen size in pixels.
void RasterizeDrawList(const UiDrawList& list, const CanvasMapping& mapping, UiBitmap& target);

// The root's current draw list on a background colour, at the root's pixel mapping.
UiBitmap RasterizeRoot(const UiRoot& root, Color background);

}  // namespace wk
