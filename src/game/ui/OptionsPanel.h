#pragma once
// The options strip shown with the main menu and the pause menu: its sound
// button shows the mute state; the desktop-only buttons go elsewhere.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace wk {
class UiSprite;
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

    void Update() override;
};

}  // namespace wk::game
