// The "race" screenshot: the Game scene in race mode on a real track, built
// by the level's own loading check, seen through the race cameras. Options:
// --track T, --driver D, --driver2 D2 with --split (--vertical for side by
// side), --state intro|countdown|race|finished (default race; finished:
// the race runs with camera 1 in its TV view of the end sequence), --follow G (camera 1
// follows the kart on grid slot G instead, to see the chase view in motion
// behind a computer kart). The interface is hidden once the race runs
// (the "hud" shot shows it); without a head-up display the shot steps the
// cameras itself.
#include <algorithm>
#include <exception>
#include <string>

#include "content/GameContent.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraScript.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/karts/KartScript.h"
#include "game/race/Characters.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"

namespace wk::content {

void LinkRaceShot() {}

namespace {

using game::LevelScript;

// Walks the race to the wanted phase once it is built, the way a player
// would: the intro starts (switching the view on), is skipped to the
// countdown, and the race starts right after it. Steps the race cameras
// while no head-up display does.
class RaceShotDirector : public Behaviour {
public:
    LevelScript::gameState wanted = LevelScript::gameState::RACE;
    int follow = 0;  // grid slot, 0: the player's own kart
    int introSteps = 0;

    void FixedUpdate() override {
        LevelScript* level = game::Scripts::levelScript.get();
        if (!game::Scripts::interfacePanel && !game::Data::pause)
            for (const Ref<Object>& camera : game::CameraManager::cameraList)
                if (auto* script = camera ? camera->GetComponent<game::CameraScript>() : nullptr) script->UpdateCamera();
        if (!level || !level->levelLoaded || game::CameraManager::cameraList.empty()) return;
        if (level->levelState == LevelScript::gameState::INTRO && wanted != LevelScript::gameState::INTRO &&
            ++introSteps > 1)
            level->levelState = LevelScript::gameState::COUNTDOWN;
        else if (level->levelState == LevelScript::gameState::COUNTDOWN && wanted >= LevelScript::gameState::RACE) {
            // The head-up display's start sequence is skipped, so its title
            // card would stay: the picture shows the cameras alone.
            if (Object* ui = engine().Find("Interface")) ui->SetActive(false);
            level->StartRace();
            FollowGridSlot();
            if (wanted != LevelScript::gameState::FINISHED) return;
            level->levelState = LevelScript::gameState::FINISHED;
            if (auto* script = game::CameraManager::cameraList[0]->GetComponent<game::CameraScript>())
                script->ShowResultsCamera();
        }
    }

    void FollowGridSlot() const {
        const auto& karts = game::TrackData::kartList;
        if (follow < 1 || follow > static_cast<int>(karts.size()) || !karts[static_cast<size_t>(follow - 1)]) return;
        Object* kart = &karts[static_cast<size_t>(follow - 1)]->object();
        if (auto* script = game::CameraManager::cameraList[0]->GetComponent<game::CameraScript>())
            script->SetupCamera(kart, "Kart", script->playerID);
    }
};

bool IsCharacter(const std::string& aName) {
    return std::find(game::kCharacters.begin(), game::kCharacters.end(), aName) != game::kCharacters.end();
}

bool SetupRaceShot(Engine& e, const ShotArgs& args, std::string* error) {
    const std::string track = ShotArg(args, "--track", "CityTrack1");
    const std::string driver = ShotArg(args, "--driver", "Rhino");
    const std::string driver2 = ShotArg(args, "--driver2", "Parrot");
    const std::string state = ShotArg(args, "--state", "race");
    const bool split = ShotFlag(args, "--split");
    auto fail = [error](const std::string& aMessage) {
        if (error) *error = aMessage;
        return false;
    };
    if (std::find(TrackNames().begin(), TrackNames().end(), track) == TrackNames().end()) return fail("no track " + track);
    if (!IsCharacter(driver)) return fail("no driver " + driver);
    if (split && (!IsCharacter(driver2) || driver2 == driver)) return fail("--driver2 must be another driver, not " + driver2);
    LevelScript::gameState wanted;
    if (state == "intro")
        wanted = LevelScript::gameState::INTRO;
    else if (state == "countdown")
        wanted = LevelScript::gameState::COUNTDOWN;
    else if (state == "race")
        wanted = LevelScript::gameState::RACE;
    else if (state == "finished")
        wanted = LevelScript::gameState::FINISHED;
    else
        return fail("--state is intro, countdown, race or finished, not " + state);

    int follow = 0;
    try {
        follow = std::stoi(ShotArg(args, "--follow", "0"));
    } catch (const std::exception&) {
        return fail("--follow needs a grid slot from 1 to 8");
    }
    if (follow < 0 || follow > 8) return fail("--follow needs a grid slot from 1 to 8");

    SetUpGame(e);
    game::Data::Init(ReadAsset("Globals.txt"), ReadAsset("SharedData.txt"));
    game::Data::scene = "Level";
    game::Data::track = track;
    game::Data::kartPlayerOne = driver;
    game::GameData::splitScreen = split;
    game::GameData::verticalSplit = ShotFlag(args, "--vertical");
    if (split) game::Data::kartPlayerTwo = driver2;
    e.scenes().LoadImmediately("Game", false);
    auto* director = e.CreateObject("RaceShotDirector")->AddComponent<RaceShotDirector>();
    director->wanted = wanted;
    director->follow = follow;
    return true;
}

ShotSceneRegistration raceShot("race", SetupRaceShot);

}  // namespace

}  // namespace wk::content
