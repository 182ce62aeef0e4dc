#pragma once
// The one controller of the interface's panels and buttons. So far it
// switches the race's head-up display on once the level has loaded,
// answers the intro's "SkipButton" and holds the two fire buttons while
// they are pressed; other names go to the head-up display.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace wk {
class UiLabel;
}

namespace wk::game {

class InterfaceScript : public Behaviour {
public:
    // Registers as Scripts::interfaceScript; answers the buttons' "OnButton".
    void Awake() override;
    void OnDestroy() override;
    // Switches the head-up display on once the race level has loaded.
    void Update() override;

    // Every press of an interface button, by the button's object (taps and
    // keyboard shortcuts alike): remembered in aButton, dispatched by name.
    virtual void OnButton(Object* aButton);
    void OnButton(const std::string& aButtonName);
    // The end of a press: the fire buttons are let go.
    void OnReleaseButton(Object* aButton);
    void OnReleaseButton(const std::string& aButtonName);
    // Hides the loading screen and shows the head-up display.
    void StartGame();
    // Shows the trophy pop-up of a medal just obtained.
    virtual void DisplayTrophy(int aMedal);
    // The race-end sequences ("Victory" or "Defeat") and the pause menu;
    // the panels arrive with the interface controller itself.
    virtual void EndRace(const std::string& aResult, int aPlayer) {}
    virtual void EndRaceSplitScreen(const std::string& aResult, int aPlayer) {}
    virtual void pauseGame() {}
    virtual void unPauseGame() {}

    Ref<Object> fadePanel;
    Ref<Object> interfacePanel;
    Ref<Object> loaderPanel;
    // Shown before a leaderboard or a score submission.
    Ref<Object> overlayPanel;
    // The race's intro title card and its label of the track record.
    Ref<Object> cinematicPanel;
    Ref<UiLabel> timeToBeat;
    Ref<Object> aButton;
    bool pPanelActivated = false;
    int lastTrophy = 0;
    // Set when a race end unlocked a driver or a track; the results panel
    // reads and clears them.
    bool carUnlocked = false;
    bool trackUnlocked = false;
};

}  // namespace wk::game
