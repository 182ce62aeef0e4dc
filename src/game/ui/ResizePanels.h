#pragma once
// Scales a list of interface panels by the screen's width (a table of
// widths to scales) at start and whenever the window's size changes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace wk::game {

class ResizePanels : public Behaviour {
public:
    void Start() override { UpdateInterfaceSize(); }
    // A changed window size re-scales on that frame.
    void Update() override;

    void UpdateInterfaceSize();
    void SetPanelSize(float aSize);
    // The scale for a screen width in pixels.
    static float ScaleForWidth(int aWidth);

    int currentScreenResolution[2] = {0, 0};
    int screenWidth = 0;
    int screenHeight = 0;
    float panelSize = 1;
    std::vector<Ref<Object>> resizePanels;
};

}  // namespace wk::game
