#pragma once
// The race's conductor: streams the track scene in and builds the race once
// the track's root objects exist (LevelScript.cpp), then runs the phases
// INTRO -> COUNTDOWN -> RACE -> FINISHED, rebuilds the race order every
// frame in RACE, and owns finishing, failing, pausing, retrying and leaving
// (LevelRace.cpp).
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class InterfaceScript;
class KartController;

class LevelScript : public Behaviour {
public:
    enum class gameState { INTRO = 0, COUNTDOWN = 1, RACE = 2, FINISHED = 3 };

    gameState levelState = gameState::INTRO;
    bool levelLoaded = false;
    float preWaitTime = 0;
    bool acceptUserInput = false;
    Ref<InterfaceScript> interfaceScript;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The window lost focus: the race pauses where pausing is allowed.
    void OnApplicationPause(bool aPaused) override;

    Routine LoadLevel();
    Routine WaitForLevelStreamed();
    void IsLevelLoadingComplete(const std::string& level);
    void LoadApplicationLevel(const std::string& aScene);
    // Freezes the race (time scale 0) and back; callers check
    // Data::pausingAllowed.
    void PauseGame();
    void UnPauseGame();

    void StartRace();
    // Leader first, by laps plus track progression; equal keys rank the
    // kart later in the kart list ahead.
    void UpdateKartPositionOrder();
    // 1-based place in GameData::kartPosition, or -1.
    static int FindPositionOfKartController(const KartController& aKart);
    void FinishRace(int aPlayer);
    void FailRace(int aPlayer);
    void FinishRaceSplitScreen(int aPlayer);
    void FailRaceSplitScreen(int aPlayer);
    void RetryGame();
    void QuitGame();
    void NextLevel();
    void LevelComplete();

    // Progress at the end of a player's race (LevelProgression.cpp): the
    // track's record time and best position, then unlocks by stars and wins.
    void CheckTrackRecordBeaten(int aPlayer);
    void UnlockCharactersAndTracks(const std::string& aTrack, const std::string& aResult);

private:
    // The development keys, with cheats on.
    void CheatKeys();
    void EndSplitScreen(int aPlayer, const char* aWhat, const char* aResult);
    bool pRemoved = false;
    float pTimeScale = 1;
};

// Writes to the hosting page's console (web builds only).
void HostConsoleLog(const std::string& aText);

}  // namespace wk::game
