/*
 * Runs a complete race by stepping the engine frame by frame and gathers what happened into a
 * RaceReport. Boot must come first, since it wraps the game's static end-of-race handlers so that
 * they also write to gReports. Run then goes through ToMenu, LoadLevel, Drive and Collect, and
 * back to the menu. Drive ends on what the handlers left in gReports, and Collect merges those
 * records with the state of the karts. The game's data and gReports are global, so races have to
 * follow one another, even across HeadlessRace objects.
 */
#include "content/race/HeadlessRace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/MenuScript.h"
#include "game/data/Scripts.h"
#include "game/karts/KartController.h"
#include "game/karts/KartPlayer.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"
#include "game/race/PickupsManager.h"
#include "game/race/TrackData.h"
#include "game/ui/InterfaceScript.h"

namespace wk::content {

namespace {

using game::KartPlayer;
using game::LevelScript;

// The first index of the track scenes (0 boot, 1 loading, 2 game).
constexpr int kFirstTrackScene = 3;

// The key includes its colon, so the number follows directly; atof skips the blanks and stops at
// the unit. A line "VmRSS: 20480 kB" gives 20480 / 1024 = 20. Without the file or the key the
// result is 0.
double StatusMB(const char* aKey) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(aKey);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, aKey, n) == 0) {
            kb = std::atof(line + n);
            break;
        }
    std::fclose(f);
    return kb / 1024.0;
}

// The end of each human's race as the level hears of it: the race level's
// own handlers wrapped once per set-up.
struct Reports {
    std::map<int, PlayerResult> players;
    // Unscaled engine time of the latest report; Drive reads it once a report is in, so the -1
    // does not enter its waits.
    double lastAt = -1;
};
Reports gReports;

// The handler notes the end and then passes it on to the one it wraps. It keeps a pointer to the
// engine, which has to outlive it. A repeated report raises the count and moves lastAt, which
// starts Drive's waits again.
std::function<void(int)> Recording(std::function<void(int)> aHandler, const char* aResult, const Engine* anEngine) {
    return [aHandler = std::move(aHandler), aResult, anEngine](int aPlayer) {
        PlayerResult& r = gReports.players[aPlayer];
        r.player = aPlayer;
        r.result = aResult;
        r.reports += 1;
        gReports.lastAt = anEngine->time().unscaledTime;
        if (aHandler) aHandler(aPlayer);
    };
}

// Wraps whatever handlers are set at this moment, so one assigned later goes unrecorded. Wrapping
// twice would count an end twice.
void RecordPlayerEnds(const Engine& anEngine) {
    KartPlayer::finishRace = Recording(KartPlayer::finishRace, "Victory", &anEngine);
    KartPlayer::failRace = Recording(KartPlayer::failRace, "Defeat", &anEngine);
    KartPlayer::finishRaceSplitScreen = Recording(KartPlayer::finishRaceSplitScreen, "Victory", &anEngine);
    KartPlayer::failRaceSplitScreen = Recording(KartPlayer::failRaceSplitScreen, "Defeat", &anEngine);
}

bool Shown(const Ref<Object>& aPanel) { return aPanel && aPanel->activeInHierarchy(); }

bool ResultsShown() {
    const game::InterfaceScript* ui = game::Scripts::interfaceScript.get();
    return ui && (Shown(ui->resultsPanel) || Shown(ui->resultsFailedPanel));
}

LevelScript* Level() { return game::Scripts::levelScript.get(); }

// The scene's name is not enough: the level must be gone and no load may be pending, or the menu
// is about to be left.
bool AtMenu(Engine& anEngine) {
    return anEngine.scenes().ActiveScene() == "Game" && !anEngine.scenes().LoadPending() && game::Scripts::menuScript &&
           !Level();
}

// A kart whose character is still "Default" is named after its object, less a leading "Kart":
// "KartRhino" gives "Rhino".
std::string DriverOf(const game::KartScript& aKart) {
    const std::string& c = aKart.controller->controllerCharacter;
    if (c != "Default") return c;
    const std::string& n = aKart.object().name;
    return n.rfind("Kart", 0) == 0 ? n.substr(4) : n;
}

// How far a kart has come: laps and the progression of the current one.
double Covered(const game::KartController& c) {
    // Half a lap or more without the half-way mark passed does not count as ground covered. With
    // laps 0 and progression 0.97 such a kart scores 0, while laps 1 and progression 0.25 score
    // 1.25.
    double p = c.trackProgression;
    if (p >= 0.5 && !c.pBeenHalfWay) p = 0;
    return c.laps + p;
}

}  // namespace

double ResidentMB() { return StatusMB("VmRSS:"); }
double PeakResidentMB() { return StatusMB("VmHWM:"); }

std::vector<std::string> TrackNames(Engine& anEngine) {
    std::vector<std::string> names;
    for (int i = kFirstTrackScene; i < anEngine.scenes().Count(); ++i) names.push_back(anEngine.scenes().NameOf(i));
    return names;
}

bool HeadlessRace::Boot(std::string* anError) {
    try {
        SetUpGame(pEngine);
        RecordPlayerEnds(pEngine);
        return BootToMenu(pEngine, 1.0f / 60.0f, 60 * 30, anError);
    } catch (const std::exception& e) {
        if (anError) *anError = e.what();
        return false;
    }
}

bool HeadlessRace::ToMenu(std::string* anError) {
    if (AtMenu(pEngine)) return true;
    // The results' own way out first, then the level's quit.
    if (ResultsShown()) {
        if (game::InterfaceScript* ui = game::Scripts::interfaceScript.get()) ui->OnButton("ContinueButton");
        // The button gets up to 120 frames, 2 game seconds, to take effect.
        for (int i = 0; i < 120 && Level() && !pEngine.scenes().LoadPending(); ++i) pEngine.RunFrame(1.0f / 60.0f);
    }
    // Skipped when the results' button has already set off a load, so that the level is not left
    // twice.
    if (Level() && !pEngine.scenes().LoadPending()) Level()->QuitGame();
    for (int i = 0; i < 60 * 30; ++i) {
        if (AtMenu(pEngine)) return true;
        pEngine.RunFrame(1.0f / 60.0f);
    }
    if (anError) *anError = "the menu was not reached again after the race";
    return false;
}

// Needs the menu to be up, as menuScript is used unchecked; Run calls ToMenu first for that.
bool HeadlessRace::LoadLevel(const RaceOptions& o, std::string* anError) {
    game::Data::track = o.track;
    game::Data::kartPlayerOne = o.driver;
    game::Data::kartPlayerTwo = o.driver2;
    game::GameData::splitScreen = o.split;
    game::GameData::raceLaps = o.laps;
    // The track's record is the time to beat, as the track list sets it.
    if (game::GameData::trackRecords)
        if (const game::DicEntryPtr* record = game::GameData::trackRecords->Find(o.track))
            game::GameData::timeToBeat =
                (*record)->type == game::DicEntry::EntryType::INT ? float((*record)->i()) : (*record)->f();
    // Cleared before the level starts, or the last race's ends would let Drive stop at once.
    // Seeding after the menu's frames keeps their random draws out of the race's sequence.
    gReports = {};
    Random::Seed(o.seed);
    game::Scripts::menuScript->StartGame();
    // At most 3600 frames: 60 game seconds at the default frame time, 120 at 1/30.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (Level() && Level()->levelLoaded) return true;
        pEngine.RunFrame(o.frameTime);
    }
    if (anError) *anError = "the race level did not load " + o.track;
    return false;
}

// Steps the race until the humans' ends are in and the waits are over. A failure just fills the
// error and returns; Run collects the karts' state all the same.
void HeadlessRace::Drive(RaceReport& aReport) {
    const RaceOptions& o = aReport.options;
    const size_t humans = o.split ? 2 : 1;
    // Without a limit in the options, 3 laps get 60 + 300 * 3 = 960 s.
    const double maxSeconds = o.maxSeconds > 0 ? o.maxSeconds : 60.0 + 300.0 * o.laps;
    double raceStart = -1;
    // Starts as true when no skip is wanted, so the one flag also keeps the button from being
    // pressed twice.
    bool skipped = !o.skipIntro;
    for (;;) {
        pEngine.RunFrame(o.frameTime);
        ++aReport.frames;
        const double now = pEngine.time().unscaledTime;
        LevelScript* level = Level();
        if (!level) {
            aReport.error = "the race level went away before the race ended";
            return;
        }
        if (!skipped && level->levelState == LevelScript::gameState::INTRO && aReport.frames * o.frameTime >= 0.5) {
            if (game::InterfaceScript* ui = game::Scripts::interfaceScript.get()) ui->OnButton("SkipButton");
            skipped = true;
        }
        // The clock starts with the first frame past the intro and countdown, so neither counts
        // towards maxSeconds.
        if (raceStart < 0 && level->levelState != LevelScript::gameState::INTRO &&
            level->levelState != LevelScript::gameState::COUNTDOWN)
            raceStart = now;
        if (raceStart < 0 && aReport.frames * o.frameTime > 180) {
            aReport.error = "the race did not start within 180 s";
            return;
        }
        // Once seen, the results stay noted even if the panel closes again.
        aReport.resultsShown = aReport.resultsShown || ResultsShown();
        if (raceStart >= 0 && now - raceStart > maxSeconds) {
            aReport.error = "the race was stopped after " + std::to_string(static_cast<int>(maxSeconds)) + " s";
            return;
        }
        // The map has one entry per player, so in split screen two reports from the same player do
        // not pass for both.
        if (gReports.players.size() < humans) continue;
        bool allFinished = true;
        for (const Ref<game::KartScript>& k : game::TrackData::kartList)
            if (k && k->controller && !k->controller->isFinished) allFinished = false;
        const double since = now - gReports.lastAt;
        // Both halves must hold. With the default waits, results shown after 5 s and one kart
        // still driving, the race ends just past 120 s after the last report.
        if ((aReport.resultsShown || since > o.resultsWait) && (allFinished || since > o.stragglersWait)) return;
    }
}

void HeadlessRace::Collect(RaceReport& aReport) {
    std::vector<const game::KartScript*> karts;
    for (const Ref<game::KartScript>& k : game::TrackData::kartList)
        if (k && k->controller) karts.push_back(k.get());
    // The stable sort leaves karts that compare equal in the order of kartList.
    std::stable_sort(karts.begin(), karts.end(), [](const game::KartScript* a, const game::KartScript* b) {
        const game::KartController& x = *a->controller;
        const game::KartController& y = *b->controller;
        if (x.isFinished != y.isFinished) return x.isFinished;
        if (x.isFinished) return x.raceTime < y.raceTime;
        return Covered(x) > Covered(y);
    });
    for (const game::KartScript* k : karts) {
        const game::KartController& c = *k->controller;
        // An unfinished kart's running lap is added to its race time: 60 s and a lap time of 12.5
        // s give 72.5 s.
        aReport.order.push_back(
            {DriverOf(*k), !c.isAIController, c.isFinished, c.isFinished ? c.raceTime : c.raceTime + c.lapTime, c.resets});
        if (c.isAIController) continue;
        // A human without a report gets an empty result and 0 reports; asking count first keeps
        // operator[] from adding an entry.
        PlayerResult r = gReports.players.count(c.playerID) ? gReports.players[c.playerID] : PlayerResult{};
        r.player = c.playerID;
        r.position = c.racePosition;
        aReport.players.push_back(r);
    }
    std::sort(aReport.players.begin(), aReport.players.end(),
              [](const PlayerResult& a, const PlayerResult& b) { return a.player < b.player; });
    aReport.itemsUsed = game::GameData::itemsUsed;
    aReport.starsCollected = game::PickupsManager::starsCollected;
    const game::InterfaceScript* ui = game::Scripts::interfaceScript.get();
    aReport.resultsPanelBuilt = ui && (ui->resultsPanel || ui->resultsFailedPanel);
}

RaceReport HeadlessRace::Run(const RaceOptions& anOptions) {
    RaceReport report;
    report.options = anOptions;
    const auto wallStart = std::chrono::steady_clock::now();
    const long long framesBefore = pEngine.time().frameCount;
    // Set before the level loads and cleared once the karts are collected.
    KartPlayer::driveItself = true;
    // Copied now, because the race may add to these lists and the report names just the additions.
    const std::vector<std::string> characters = game::GameData::unlockedCharacters;
    const std::vector<std::string> tracks = game::GameData::unlockedTracks;
    if (ToMenu(&report.error) && LoadLevel(anOptions, &report.error)) {
        report.started = true;
        const auto driveStart = std::chrono::steady_clock::now();
        Drive(report);
        report.raceWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - driveStart).count();
        report.raceSimSeconds = static_cast<double>(report.frames) * anOptions.frameTime;
        Collect(report);
    }
    KartPlayer::driveItself = false;
    // Includes the frames spent loading, unlike raceSimSeconds, but not the way back to the menu
    // below.
    report.simSeconds = static_cast<double>(pEngine.time().frameCount - framesBefore) * anOptions.frameTime;
    std::string leaving;
    // An earlier error is kept, as it is nearer the cause than a failure to leave.
    if (!ToMenu(&leaving) && report.error.empty()) report.error = leaving;
    auto added = [](const std::vector<std::string>& aBefore, const std::vector<std::string>& aNow) {
        std::vector<std::string> out;
        for (const std::string& n : aNow)
            if (std::find(aBefore.begin(), aBefore.end(), n) == aBefore.end()) out.push_back(n);
        return out;
    };
    report.unlockedCharacters = added(characters, game::GameData::unlockedCharacters);
    report.unlockedTracks = added(tracks, game::GameData::unlockedTracks);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

}  // namespace wk::content
