#pragma once
// The race's conductor. This part streams the track scene in and builds the
// race once the track's root objects exist.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class InterfaceScript;

class LevelScript : public Behaviour {
public:
    enum class gameState { INTRO = 0, COUNTDOWN = 1, RACE = 2, FINISHED = 3 };

    gameState levelState = gameState::INTRO;
    bool levelLoaded = false;
    float preWaitTime = 0;
    Ref<InterfaceScript> interfaceScript;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    Routine LoadLevel();
    Routine WaitForLevelStreamed();
    void IsLevelLoadingComplete(const std::string& level);
    void LoadApplicationLevel(const std::string& aScene);
    // Freezes the race (time scale 0) and back; callers check
    // Data::pausingAllowed.
    void PauseGame();
    void UnPauseGame();

    // Progress at the end of a player's race (LevelProgression.cpp): the
    // track's record time and best position, then unlocks by stars and wins.
    void CheckTrackRecordBeaten(int aPlayer);
    void UnlockCharactersAndTracks(const std::string& aTrack, const std::string& aResult);

private:
    bool pRemoved = false;
    float pTimeScale = 1;
};

// Writes to the hosting page's console (web builds only).
void HostConsoleLog(const std::string& aText);

}  // namespace wk::game
