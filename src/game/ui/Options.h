#pragma once
// Visual quality and full screen.
namespace wk::game {

class Options {
public:
    // "Fantastic" with high details, else "Very Low"; the cameras' ambient
    // occlusion and tilt-shift effects follow, and so do the karts' shadow
    // planes. An unknown level name is the error "Unknown quality setting!".
    static void SetVisuals();
    // The quality level SetVisuals applies for the stored choice.
    static int VisualsLevel();
    // Leaves full screen, or enters it at Data's full-screen resolution.
    static void ToggleFullScreen();

    static int setVisualsCalls;
    static int fullScreenToggles;
};

}  // namespace wk::game
