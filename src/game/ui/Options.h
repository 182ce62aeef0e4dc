#pragma once
// Visual quality, full screen and the settings window.
namespace wk::game {

class Options {
public:
    static void SetVisuals();
    static void ToggleFullScreen();

    static int setVisualsCalls;
    static int fullScreenToggles;
};

}  // namespace wk::game
