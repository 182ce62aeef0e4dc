// The race phases of the level: start, race order, the end of a player's
// race for one and two players, and leaving the race scene.
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/camera/CameraManager.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Scripts.h"
#include "game/data/UserData.h"
#include "game/karts/KartController.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"
#include "game/race/PickupsManager.h"
#include "game/race/TrackData.h"
#include "game/ui/InterfaceScript.h"

namespace wk::game {
namespace {

// The stage time is the player's race time.
std::string StageTime(int aPlayer) {
    // Building the log text is also what stores the stage time: without the log line in the
    // finishing methods, GameData::rallyStageTime would keep its old value. An index outside
    // playerData throws here, before anything else has changed.
    GameData::rallyStageTime = GameData::playerData.at(static_cast<size_t>(aPlayer)).playerControllerRaceTime;
    return GenericFunctionsScript::ConvertTimeToStringMSS(GameData::rallyStageTime);
}

}  // namespace

// Clears what the last race left behind and only then enters RACE, because from that state on
// Update rebuilds the race order, which reads the finish list and the karts' race data.
void LevelScript::StartRace() {
    acceptUserInput = true;
    Data::pausingAllowed = true;
    GameData::finishList.clear();
    GameData::itemsUsed.clear();
    for (const Ref<KartScript>& kart : TrackData::kartList)
        if (kart && kart->controller) kart->controller->ResetRaceData();
    for (auto& player : GameData::playerData) player.playerControllerIsFinished = false;
    levelState = gameState::RACE;
}

// Builds the order in two parts: the finish list first, then the karts still racing, sorted by a
// key of laps plus progression. A kart on lap 1 at 0.30 has key 1.30 and leads one on lap 0 at
// 0.95. The map sorts upwards, so it is read backwards at the end.
void LevelScript::UpdateKartPositionOrder() {
    std::map<double, Ref<KartController>> order;
    for (const Ref<KartScript>& kart : TrackData::kartList) {
        if (!kart || !kart->controller) continue;
        KartController& c = *kart->controller;
        // Finished karts lead, in the finish order.
        if (c.isFinished && KartController::FinishPlace(c) > 0) continue;
        double p = c.trackProgression;
        // A kart standing just behind the start line may have a progression of 0.98 without having
        // driven the lap. Until it has been half way round it counts as 0, or it would lead those
        // who have crossed the line.
        if (p >= 0.5 && !c.pBeenHalfWay) p = 0;
        // The offset grows until the key is free.
        double offset = 0;
        while (order.count(p + c.laps + offset)) offset += 0.000001;
        order[p + c.laps + offset] = kart->controller;
    }
    GameData::kartPosition.clear();
    for (const auto& [time, kart] : GameData::finishList)
        if (kart) GameData::kartPosition.push_back(kart);
    for (auto it = order.rbegin(); it != order.rend(); ++it) GameData::kartPosition.push_back(it->second);
}

// Searches the order as last rebuilt, so the answer is the place at the latest
// UpdateKartPositionOrder, not at this moment.
int LevelScript::FindPositionOfKartController(const KartController& aKart) {
    int position = 1;
    for (const Ref<KartController>& k : GameData::kartPosition) {
        if (k.get() == &aKart) return position;
        ++position;
    }
    return -1;
}

// The stars and the record are written before Save so that they are stored with it. EndRace comes
// before the record check here, so the interface still finds the earlier record; in FailRace it
// comes after and finds the new one.
void LevelScript::FinishRace(int aPlayer) {
    Log::Message("Finished RallyStage! Rallystage Time: " + StageTime(aPlayer));
    PickupsManager::CalculateTotalStars();
    if (InterfaceScript* ui = interfaceScript.get()) ui->EndRace("Victory", aPlayer);
    CheckTrackRecordBeaten(aPlayer);
    UserData::Save();
    acceptUserInput = false;
    Data::pausingAllowed = false;
    // FINISHED keeps the race order running in Update, while player input and pausing are already
    // off.
    levelState = gameState::FINISHED;
}

void LevelScript::FailRace(int aPlayer) {
    Log::Message("Failed RallyStage! Rallystage Time: " + StageTime(aPlayer));
    PickupsManager::CalculateTotalStars();
    CheckTrackRecordBeaten(aPlayer);
    UserData::Save();
    if (InterfaceScript* ui = interfaceScript.get()) ui->EndRace("Defeat", aPlayer);
    acceptUserInput = false;
    Data::pausingAllowed = false;
    levelState = gameState::FINISHED;
}

// Leaves levelState, input and pausing as they are, unlike FinishRace, so the other player can
// drive on. It adds no stars to the total either.
void LevelScript::EndSplitScreen(int aPlayer, const char* aWhat, const char* aResult) {
    Log::Message(std::string(aWhat) + " RallyStage! Rallystage Time: " + StageTime(aPlayer));
    CheckTrackRecordBeaten(aPlayer);
    UserData::Save();
    if (InterfaceScript* ui = interfaceScript.get()) ui->EndRaceSplitScreen(aResult, aPlayer);
}

void LevelScript::FinishRaceSplitScreen(int aPlayer) { EndSplitScreen(aPlayer, "Finished", "Victory"); }
void LevelScript::FailRaceSplitScreen(int aPlayer) { EndSplitScreen(aPlayer, "Failed", "Defeat"); }

void LevelScript::RetryGame() {
    levelState = gameState::INTRO;
    CameraManager::Reset();
    // Unpausing before the load restores the time scale, lifts the muting of the sound effects and
    // clears Data::pause, with which crates and stars stand still.
    if (Data::pause) UnPauseGame();
    Log::Message("Attempt to retry Level");
    LoadApplicationLevel("Game");
}

void LevelScript::QuitGame() {
    CameraManager::Reset();
    if (Data::pause) UnPauseGame();
    Log::Message("Attempt to quit Level");
    Data::retried = false;
    // Retrying and quitting load the same "Game" scene, and Data::scene tells them apart: a
    // LevelScript that wakes with anything but "Level" removes itself.
    Data::scene = "Menu";
    LoadApplicationLevel("Game");
}

void LevelScript::NextLevel() {
    if (Data::pause) UnPauseGame();
    Log::Message("Attempt to go to next Level");
    LoadApplicationLevel("Loading");
}

// From here on a lost window focus no longer pauses the race.
void LevelScript::LevelComplete() { Data::pausingAllowed = false; }

void LevelScript::CheatKeys() {
    Input* in = engine().Get<Input>();
    if (!in) return;
    if (in->GetKeyDown("l")) FailRace(0);
    if (in->GetKeyDown("y")) {
        // The laps are filled up first so that the player's data shows a full race when FinishRace
        // runs.
        GameData::playerData[0].playerControllerLaps = GameData::raceLaps;
        FinishRace(0);
    }
    if (in->GetKeyDown(",")) RetryGame();
    if (in->GetKeyDown(".")) QuitGame();
}

}  // namespace wk::game
