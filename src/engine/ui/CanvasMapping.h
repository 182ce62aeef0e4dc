#pragma once
// How the virtual canvas of the interface (1280 x 720 units, origin at the
// centre, y up) fits a window: scaled uniformly so that the whole canvas is
// visible, centred, with the spare width or height of other aspects added
// to the visible canvas on both sides.
#include "engine/core/Math.h"

namespace wk {

struct CanvasMapping {
    static constexpr float kWidth = 1280;
    static constexpr float kHeight = 720;

    float screenWidth = kWidth;
    float screenHeight = kHeight;
    float scale = 1;                   // screen units per canvas unit
    Vec2 visibleSize{kWidth, kHeight};  // canvas units the window shows

    // For a window of that size (in any unit: pixels, or input's window units).
    static CanvasMapping For(float screenWidth, float screenHeight);

    // Screen points have y up from the bottom edge, as input reports them.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 VisibleMin() const { return visibleSize * -0.5f; }
    Vec2 VisibleMax() const { return visibleSize * 0.5f; }
};

}  // namespace wk
