#pragma once
// Whole races without a window: the game booted to its menu, a race loaded
// the way the menu loads one, the human slots driving themselves from the
// grid, run at a fixed frame time through the intro, countdown, race and
// finish to the results. Used by `wildkart-sim race`, its tests and the
// race benchmark.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wk {
class Engine;
}

namespace wk::content {

struct RaceOptions {
    std::string track = "CityTrack1";
    std::string driver = "Rhino";
    std::string driver2 = "Flamingo";
    int laps = 3;
    uint32_t seed = 1;
    bool split = false;
    float frameTime = 1.0f / 60.0f;
    // Presses the intro's Skip button half a second into the intro.
    bool skipIntro = false;
    // Game seconds a race may take at most from its start (0: by the laps).
    float maxSeconds = 0;
    // Game seconds past the last human's finish given to the results and
    // to the karts still racing.
    float resultsWait = 30;
    float stragglersWait = 120;
};

struct KartResult {
    std::string driver;
    bool human = false;
    bool finished = false;
    // The race time of a finished kart; the time raced so far otherwise.
    float time = 0;
    int resets = 0;
};

struct PlayerResult {
    int player = 0;
    // "Victory" or "Defeat"; empty when never reported.
    std::string result;
    // How often the race reported this player's end (once is right).
    int reports = 0;
    int position = -1;
};

struct RaceReport {
    RaceOptions options;
    bool started = false;
    std::string error;
    // Finished karts by race time, then the rest by distance covered.
    std::vector<KartResult> order;
    std::map<std::string, int> itemsUsed;
    std::vector<PlayerResult> players;
    bool resultsShown = false;
    // Whether the interface has a results panel at all.
    bool resultsPanelBuilt = false;
    // The stars the players picked up, and what the race unlocked.
    int starsCollected = 0;
    std::vector<std::string> unlockedCharacters, unlockedTracks;
    double simSeconds = 0;
    double wallSeconds = 0;
    // The race alone, from the level's load to the end (no boot, no menu).
    double raceSimSeconds = 0;
    double raceWallSeconds = 0;
    long long frames = 0;
};

// The process's resident memory now and at its peak, in MB (/proc/self/status).
double ResidentMB();
double PeakResidentMB();

// The track scene names, in build order.
std::vector<std::string> TrackNames(Engine& anEngine);

class HeadlessRace {
public:
    explicit HeadlessRace(Engine& anEngine) : pEngine(anEngine) {}

    // Sets up the game's content and boots to the menu.
    bool Boot(std::string* anError);
    // One whole race from the menu; afterwards the game is back at the menu.
    RaceReport Run(const RaceOptions& anOptions);

private:
    bool ToMenu(std::string* anError);
    bool LoadLevel(const RaceOptions& anOptions, std::string* anError);
    void Drive(RaceReport& aReport);
    void Collect(RaceReport& aReport);

    Engine& pEngine;
};

}  // namespace wk::content
