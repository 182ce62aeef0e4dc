#pragma once
// The player's progress and the race-wide values that outlive a scene.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/DicEntry.h"

namespace wk {
class UiJoystick;
}

namespace wk::game {

class KartController;
class PlinovaManager;

class GameData {
public:
    struct PlayerData {
        float playerControllerTrackProgression = 0;
        int playerControllerLaps = 0;
        std::vector<std::string> playerControllerItems;
        std::vector<int> playerControlleritemsCount;
        float playerControllerRaceTime = 0;
        int playerControllerRacePosition = -1;
        bool playerControllerNitroEnabled = false;
        bool playerControllerIsFinished = false;
        std::string playerControllerName = "NotSet";
    };

    static std::string difficulty;
    static DictPtr medalProgression;
    static Ref<PlinovaManager> plinovaManager;
    static int defaultLayer, interfaceLayer, skyboxLayer, playerLayer, destructiblesLayer;
    static bool invertMouse;
    static bool disableInput;
    static float sensitivity;
    static std::vector<std::string> unlockedCharacters;
    static std::vector<std::string> unlockedTracks;
    static std::vector<std::string> finishedFirstTracks;
    static std::vector<std::string> setTrackRecords;
    static std::vector<std::string> newTracks;
    static std::vector<std::string> newCharacters;
    static DictPtr trackRecords;
    static DictPtr trackFinishPositions;
    static std::vector<std::string> WonTracks;
    static float carSpeed, nitroPercentage, driftPercentage;
    static float rallyStageTime;
    static float timeToBeat;
    static std::vector<Ref<KartController>> kartPosition;
    // Finished karts by finishing time, earliest first (one kart per time).
    static std::map<float, Ref<KartController>> finishList;
    // Uses of each item by its name over the race, by every kart.
    static std::map<std::string, int> itemsUsed;
    static std::array<PlayerData, 3> playerData;
    static float touchForward, touchPrimaryFire, touchSecondaryFire;
    // The second split-screen player's own fire buttons (the first player's
    // are touchPrimaryFire and touchSecondaryFire).
    static float touchPrimaryFireTwo, touchSecondaryFireTwo;
    // The on-screen joystick and its showing and hiding (game/input/TouchControls.cpp);
    // in split screen it is the first player's and screenJoystickTwo the second's.
    static Ref<UiJoystick> screenJoystick, screenJoystickTwo;
    static void ActivateScreenJoystick();
    static void DeactivateScreenJoystick();
    static int numPlays;
    static int stars;
    static int raceLaps;
    static bool enableTwoPlayerButton;
    static bool splitScreen;
    static bool verticalSplit;

    static void Init();
    static void FinishStartUp();
    static void CopyFromGlobalsToGameData();
    static void CopyFromGameDataToGlobals();
    static void OnPauseChanged(bool aPaused);

    static void ResetForTests();

private:
    static DictPtr Globals;
    static bool pAvoidStartUpPauseAndroid;
};

}  // namespace wk::game
