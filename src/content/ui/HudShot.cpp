// `wildkart-sim shot --scene hud [--track T] [--driver D] [--skip S]
// [--split [--driver2 D2]] [--finish win|lose|any] [--pause S]`: the game booted to
// the menu and a race loaded the way the menu loads one; the intro is
// skipped S game seconds after the level has loaded (default 0.5; "none"
// lets the intro fly-by run to its end). The race cameras show it.
// With --finish the human karts drive themselves and the race runs
// unseen until every human has finished; the shot's seconds then show the
// race end (the banner for five seconds, the results after). "win" holds
// the computer karts 75 s on the grid, "lose" the humans 45 s. With
// --pause the race runs unseen S seconds past its start and is paused
// through the pause button.
#include <exception>
#include <filesystem>
#include <string>

#include "content/GameContent.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/data/UserData.h"
#include "game/karts/KartPlayer.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"
#include "game/ui/InterfaceScript.h"

namespace wk::content {

void LinkHudShot() {}

namespace {

using game::LevelScript;
constexpr float kFrame = 1.0f / 60.0f;

class HudShotSkip : public Behaviour {
public:
    float skipAt = 0.5f;

    void Start() override { pStartedAt = engine().time().time; }
    void Update() override {
        if (pSkipped || engine().time().time - pStartedAt < skipAt) return;
        if (game::InterfaceScript* ui = game::Scripts::interfaceScript.get()) ui->OnButton("SkipButton");
        pSkipped = true;
    }

private:
    double pStartedAt = 0;
    bool pSkipped = false;
};

bool RaceRunning() {
    LevelScript* level = game::Scripts::levelScript.get();
    return level && level->levelState != LevelScript::gameState::INTRO &&
           level->levelState != LevelScript::gameState::COUNTDOWN;
}

bool HumansFinished() {
    for (const Ref<game::KartScript>& kart : game::TrackData::kartList)
        if (kart && kart->controller && !kart->controller->isAIController && !kart->controller->isFinished) return false;
    return !game::TrackData::kartList.empty();
}

// Runs the race unseen to the humans' finish; the held karts' bodies wait
// on the grid for aHoldSeconds after the start while their clocks run.
bool RunToFinish(Engine& e, bool aHoldComputers, float aHoldSeconds, std::string* error) {
    const bool drawing = e.rendering;
    e.rendering = false;
    int frame = 0;
    for (; frame < 60 * 60 && !RaceRunning(); ++frame) e.RunFrame(kFrame);
    game::KartPlayer::driveItself = true;
    auto hold = [&](bool aHeld) {
        for (const Ref<game::KartScript>& kart : game::TrackData::kartList)
            if (kart && kart->controller && kart->controller->isAIController == aHoldComputers)
                kart->SetEnabled(!aHeld);
    };
    hold(true);
    for (int held = 0; held < static_cast<int>(aHoldSeconds * 60); ++held) e.RunFrame(kFrame);
    hold(false);
    for (frame = 0; frame < 60 * 900 && !HumansFinished(); ++frame) e.RunFrame(kFrame);
    e.rendering = drawing;
    if (HumansFinished()) return true;
    if (error) *error = "the race did not end for the human karts";
    return false;
}

// A number of seconds, or -1.
float Seconds(const std::string& aText) {
    try {
        return std::stof(aText);
    } catch (const std::exception&) {
        return -1;
    }
}

bool SetupHudShot(Engine& e, const ShotArgs& args, std::string* error) {
    const std::string skipText = ShotArg(args, "--skip", "0.5");
    const std::string finish = ShotArg(args, "--finish", "");
    const float skip = skipText == "none" ? -1 : Seconds(skipText);
    if (skipText != "none" && !(skip >= 0)) {
        if (error) *error = "--skip needs a number of seconds or none, not " + skipText;
        return false;
    }
    if (!finish.empty() && finish != "win" && finish != "lose" && finish != "any") {
        if (error) *error = "--finish is win, lose or any, not " + finish;
        return false;
    }
    // A new player's progress, in a store of its own: the picture does not
    // depend on, or change, the user's.
    const std::filesystem::path store = std::filesystem::temp_directory_path() / "wildkart-shot-store";
    std::filesystem::remove_all(store);
    game::UserData::UseStoreFolder(store.string());
    SetUpGame(e);
    if (!BootToMenu(e, kFrame, 60 * 20, error)) return false;
    game::Data::scene = "Level";
    game::Data::track = ShotArg(args, "--track", "CityTrack1");
    game::Data::kartPlayerOne = ShotArg(args, "--driver", "Rhino");
    if (const game::DicEntryPtr* record = game::GameData::trackRecords->Find(game::Data::track))
        game::GameData::timeToBeat = (*record)->f();
    game::GameData::splitScreen = ShotFlag(args, "--split");
    if (game::GameData::splitScreen) game::Data::kartPlayerTwo = ShotArg(args, "--driver2", "Parrot");
    e.scenes().LoadScene("Loading");
    for (int frame = 0; frame < 60 * 30; ++frame) {
        if (game::Scripts::levelScript && game::Scripts::levelScript->levelLoaded) break;
        e.RunFrame(kFrame);
    }
    if (!game::Scripts::levelScript || !game::Scripts::levelScript->levelLoaded) {
        if (error) *error = "the race level did not load " + game::Data::track;
        return false;
    }
    // A race to its finish skips its intro in any case.
    if (skip >= 0 || !finish.empty())
        e.CreateObject("HudShotSkip")->AddComponent<HudShotSkip>()->skipAt = skip >= 0 ? skip : 0.5f;
    const std::string pauseText = ShotArg(args, "--pause", "");
    if (!pauseText.empty()) {
        const float after = Seconds(pauseText);
        if (!(after >= 0)) {
            if (error) *error = "--pause needs a number of seconds, not " + pauseText;
            return false;
        }
        const bool drawing = e.rendering;
        e.rendering = false;
        for (int frame = 0; frame < 60 * 60 && !RaceRunning(); ++frame) e.RunFrame(kFrame);
        for (int frame = 0; frame < static_cast<int>(after * 60); ++frame) e.RunFrame(kFrame);
        e.rendering = drawing;
        if (game::InterfaceScript* ui = game::Scripts::interfaceScript.get()) ui->OnButton("PauseButton");
        return true;
    }
    if (finish.empty()) return true;
    return RunToFinish(e, finish == "win", finish == "win" ? 75.0f : finish == "lose" ? 45.0f : 0.0f, error);
}

ShotSceneRegistration hudShot("hud", SetupHudShot);

}  // namespace

}  // namespace wk::content
