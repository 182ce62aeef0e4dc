#pragma once
// The one controller of the interface's panels and buttons, in the menu and
// in the race. Presses arrive by the button's object name; the race's
// buttons (pause, quit, retry, results, skip, fire, sound) are answered in
// InterfaceRaceButtons.cpp, the menu's (title, selection, help, settings,
// medals, links) and the track/driver selection rules in
// InterfaceMenuButtons.cpp; unknown names go to the head-up display.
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
    // Shows the fade holder and the trophies; in the menu, StartMenu.
    void Start() override;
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
    // The race's end ("Victory" or "Defeat"; RaceEndSequences.cpp): audio
    // stopped, the unlock step, jingles, a five-second banner in the
    // player's block, then the results. In split screen the results wait
    // until both players are done.
    virtual void EndRace(const std::string& aResult, int aPlayer);
    virtual void EndRaceSplitScreen(const std::string& aResult, int aPlayer);
    Routine VictoryInterfaceSequence(int aPlayer);
    Routine DefeatInterfaceSequence(int aPlayer);
    Routine VictoryInterfaceSequenceSplitScreen(int aPlayer);
    Routine DefeatInterfaceSequenceSplitScreen(int aPlayer);
    void ShowResultsSplitScreen();
    // The pause menu's panel switch and the music's volume.
    virtual void pauseGame();
    virtual void unPauseGame();
    // Fade callbacks: the race again, or back to the menu.
    void RetryGame();
    void QuitGame();
    // Mutes or unmutes every sound the switches allow.
    void ToggleSound();

    Ref<Object> aboutPanel;
    Ref<Object> achievementsPanel;
    Ref<Object> fadePanel;
    Ref<Object> helpPanel;
    Ref<Object> helpTwoPlayerPanel;
    Ref<Object> interfacePanel;
    Ref<Object> tracksPanel;
    Ref<Object> carsPanel;
    Ref<Object> loaderPanel;
    Ref<Object> menuPanel;
    // Shown before a leaderboard or a score submission.
    Ref<Object> overlayPanel;
    Ref<Object> optionsPanel;
    Ref<Object> pausePanel;
    Ref<Object> resultsPanel;
    Ref<Object> resultsFailedPanel;
    Ref<Object> settingsPanel;
    Ref<Object> trophiesPanel;
    Ref<Object> trophies;
    Ref<Object> ConfirmationPanel;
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
    // Split screen: the first player has already picked a driver.
    bool playerOneSelectedKart = false;

    // The menu (InterfaceMenuButtons.cpp): the title, or straight to the
    // track list after "ContinueButton".
    void StartMenu();
    // The loading screen with the track's picture; the race 3 s later.
    void LoadTrack();
    void LoadLevel();
    void FromZeroToBlackLoadTrackDelayed();
    // A web page by address, or by the localization key of one.
    void OpenURL(const std::string& url);
    // The trophy pop-ups: their template, their tag and the icon of a medal 1..10.
    static constexpr const char* kTrophyTemplate = "Prefabs/TrophyPopup";
    static constexpr const char* kTrophyTag = "TrophyDynamic";
    static const char* TrophyIcon(int aMedal);
    // Presses are ignored while a fade that leaves the panel runs.
    bool PressesBlocked() const;

protected:
    // The loading bar follows the level's streaming while it shows.
    void UpdateLoadingBar();
    // The race's and the menu's halves of the dispatch table: each answers
    // true when it knew the name.
    bool OnRaceButton(const std::string& aButtonName);
    bool OnMenuButton(const std::string& aButtonName);
    // Track, car and kart choices, applied after every dispatched press.
    void ApplySelectionRules(const std::string& aButtonName);
};

}  // namespace wk::game
