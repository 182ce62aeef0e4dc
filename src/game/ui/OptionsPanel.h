#pragma once
// The options strip shown with the main menu and the pause menu: its sound
// button shows the mute state; off the desktop the desktop-only buttons
// hide and the rest close up in the middle of a strip shortened to fit.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace wk {
class UiSprite;
class UiWidget;
}

namespace wk::game {

class OptionsPanel : public Behaviour {
public:
    Ref<UiSprite> AchievementsButton;
    Ref<UiSprite> AudioToggleButton;
    Ref<UiSprite> FullscreenToggleButton;
    Ref<UiSprite> HelpButton;
    Ref<UiSprite> LeaderboardsButton;
    Ref<UiSprite> QualityToggleButton;
    // The strip's backdrop, its width the buttons' spacing each plus a margin.
    Ref<UiWidget> strip;

    void Update() override;

private:
    void CloseUp();
    bool pClosedUp = false;
};

}  // namespace wk::game
