#pragma once
// A sample interface for looking at the toolkit and the painted atlas: a
// panel holding every painted sprite, a dialog with buttons, a bar and
// labels in Latin and Chinese text. Used by `wildkart-sim ui-sheet` and tests.
#include <string>
#include <vector>

#include "engine/ui/UiBitmap.h"

namespace wk {
class Engine;
class Object;
}  // namespace wk

namespace wk::content {

// Gives the engine the interface fonts and atlas, and builds the sheet
// under a new root object "UiSheet"; returns that root.
Object* BuildUiSheet(Engine& engine);
// The sheet drawn on the CPU at a window size in pixels.
UiBitmap RenderUiSheet(int width, int height);
// A layout file (assets/ui/*.txt) drawn the same way, with the objects at
// the paths `hide` hidden and those at `show` shown; its errors are thrown.
UiBitmap RenderUiLayout(const std::string& path, int width, int height, const std::vector<std::string>& hide = {},
                        const std::vector<std::string>& show = {});

}  // namespace wk::content
