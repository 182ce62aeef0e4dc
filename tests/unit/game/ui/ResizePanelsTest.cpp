// The panels' scale by screen width, and a window resize re-scaling them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/ui/ResizePanels.h"

namespace wk::game {
namespace {

// Checks the scale table as a plain function, then the same table at work in a component that
// follows the window's width from frame to frame. The widths come in pairs, the last of one band
// and the first of the next, such as 854 and 855.
TEST(ResizePanels, TheWidthTableHasItsEdgesWhereTheyBelong) {
    const struct {
        int width;
        float scale;
    } cases[] = {{320, 0.25f}, {639, 0.25f}, {640, 0.35f}, {854, 0.35f}, {855, 0.4f}, {960, 0.4f},
                 {961, 0.5f},  {1280, 0.5f}, {1281, 0.75f}, {1920, 0.75f}, {1921, 1.0f}, {2048, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ResizePanels::ScaleForWidth(c.width), c.scale) << c.width;
}

TEST(ResizePanels, AResizedWindowRescalesTheListedPanelsOnTheNextFrame) {
    Engine engine;
    engine.MakeActive();
    Input& input = engine.AddService<Input>();
    input.SetWindowSize(800, 600);
    Object* panel = engine.CreateObject("Panel");
    Object* other = engine.CreateObject("Other");
    auto* resize = engine.CreateObject("Resize")->AddComponent<ResizePanels>();
    resize->resizePanels = {panel};
    engine.RunFrame(1.0f / 60);
    // A width of 800 lies in the band from 640 to 854; 1000 then falls between 961 and 1280.
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.35f);
    input.SetWindowSize(1000, 600);
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(panel->transform().localScale.y, 0.5f);
    // Only panels in the list are scaled.
    EXPECT_FLOAT_EQ(other->transform().localScale.x, 1.0f);
}

}  // namespace
}  // namespace wk::game
