/*
 * Compares the window's size with the last one applied and, on a change, turns the width into one
 * uniform scale for the listed panels. The stored size is what Update compares against, so
 * UpdateInterfaceSize has to refresh it or the panels would be scaled anew every frame.
 */
#include "game/ui/ResizePanels.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/TextLoader.h"

namespace wk::game {

namespace {
// Without an Input the size counts as 0 by 0, which ends up at the smallest scale.
void ScreenSize(Engine& e, int& aWidth, int& aHeight) {
    const Input* in = e.Get<Input>();
    aWidth = in ? in->ScreenWidth() : 0;
    aHeight = in ? in->ScreenHeight() : 0;
}
}  // namespace

float ResizePanels::ScaleForWidth(int w) {
    // This bound is exclusive and the later ones inclusive: 639 gives 0.25, 640 and 854 give 0.35,
    // and 855 gives 0.4.
    if (w < 640) return 0.25f;
    if (w <= 854) return 0.35f;
    if (w <= 960) return 0.4f;
    if (w <= 1280) return 0.5f;
    if (w <= 1920) return 0.75f;
    return 1.0f;
}

void ResizePanels::Update() {
    int w = 0, h = 0;
    ScreenSize(engine(), w, h);
    // A change of height alone also gets here, though the scale depends only on the width.
    if (w != screenWidth || h != screenHeight) UpdateInterfaceSize();
}

void ResizePanels::UpdateInterfaceSize() {
    ScreenSize(engine(), screenWidth, screenHeight);
    currentScreenResolution[0] = screenWidth;
    currentScreenResolution[1] = screenHeight;
    Log::Message("Update interface size. Current width is : " + std::to_string(screenWidth));
    SetPanelSize(ScaleForWidth(screenWidth));
}

void ResizePanels::SetPanelSize(float aSize) {
    Log::Message("SetPanelSize called with size: " + FormatDataFloat(aSize));
    panelSize = aSize;
    for (const Ref<Object>& p : resizePanels)
        if (Object* o = p.get()) o->transform().localScale = {aSize, aSize, aSize};
}

}  // namespace wk::game
