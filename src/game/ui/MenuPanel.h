#pragma once
// The title: the first time the main menu shows in a menu scene it plays
// the title sequence: menu music, the logo, a fade in from black, three
// jingles in a fixed rhythm, the portal badge, then the options strip.
// The buttons themselves are the interface controller's.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace wk::game {

class MenuPanel : public Behaviour {
public:
    // Hides every child but the black background and the small print, and starts the sequence.
    void Start() override;
    Routine MenuPanelSequence();
    void PlayTitleScreen();
    void PlayTitleZRT();
    void PlayTitleKorvo();

    Ref<Object> background;
    Ref<Object> brandingBadge;
    Ref<Object> brandingButton;
    Ref<Object> mainMenuBackgroundTexture;
    // Holds the two alternative button groups "SinglePlayer" and "MultiPlayer".
    Ref<Object> menuButtons;
};

}  // namespace wk::game
