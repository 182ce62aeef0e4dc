/*
 * Computes the uniform scale between window and canvas, and converts points by shifting the origin
 * between corner and centre.
 */
#include "engine/ui/CanvasMapping.h"

#include <algorithm>

namespace wk {

CanvasMapping CanvasMapping::For(float screenWidth, float screenHeight) {
    CanvasMapping m;
    // A window without area would give a scale of 0, by which later steps divide.
    m.screenWidth = std::max(screenWidth, 1.0f);
    m.screenHeight = std::max(screenHeight, 1.0f);
    // A 1920 x 1440 window gives min(1.5, 2) = 1.5 and shows 1280 x 960 units.
    m.scale = std::min(m.screenWidth / kWidth, m.screenHeight / kHeight);
    m.visibleSize = {m.screenWidth / m.scale, m.screenHeight / m.scale};
    return m;
}

Vec2 CanvasMapping::ScreenToCanvas(Vec2 screen) const {
    return {(screen.x - screenWidth * 0.5f) / scale, (screen.y - screenHeight * 0.5f) / scale};
}

Vec2 CanvasMapping::CanvasToScreen(Vec2 canvas) const {
    return {canvas.x * scale + screenWidth * 0.5f, canvas.y * scale + screenHeight * 0.5f};
}

}  // namespace wk
