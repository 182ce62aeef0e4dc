#pragma once
// The one controller of the interface's panels and buttons.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class InterfaceScript : public Behaviour {
public:
    // Every press of an interface button, by the button's object (taps and
    // keyboard shortcuts alike).
    virtual void OnButton(Object* aButton);
    // Shows the trophy pop-up of a medal just obtained.
    virtual void DisplayTrophy(int aMedal);
    // The race-end sequences ("Victory" or "Defeat") and the pause menu;
    // the panels arrive with the interface controller itself.
    virtual void EndRace(const std::string& aResult, int aPlayer) {}
    virtual void EndRaceSplitScreen(const std::string& aResult, int aPlayer) {}
    virtual void pauseGame() {}
    virtual void unPauseGame() {}
    int lastTrophy = 0;
    // Set when a race end unlocked a driver or a track; the results panel
    // reads and clears them.
    bool carUnlocked = false;
    bool trackUnlocked = false;
    // Shown before a leaderboard or a score submission.
    Object* overlayPanel = nullptr;
};

}  // namespace wk::game
