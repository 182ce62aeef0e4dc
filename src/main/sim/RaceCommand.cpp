// wildkart-sim race: whole races headless at a fixed frame time, the human
// slots driving themselves; prints each race's finishing order, times,
// resets, the players' results, the items used, simulated and wall seconds
// and the memory.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/race/HeadlessRace.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/UserData.h"
#include "game/race/Characters.h"
#include "sim/Command.h"

namespace wk::sim {
namespace {

// Turns the command line into one set of race options, boots a single engine and runs the race
// --repeat times in it, each with the next seed. Options are checked before the engine is made,
// except the track name, which is compared with the list the booted engine gives. Each report goes
// straight to stdout, as one JSON line or as a block of text, while refusals go to stderr. The
// exit status is 2 for a refused option or a failed boot, 1 when one or more races report an
// error, and 0 otherwise.
int Fail(const std::string& message) {
    std::fprintf(stderr, "wildkart-sim race: %s\n", message.c_str());
    return 2;
}

// A whole number option within [lo, hi]; false with a message otherwise.
bool IntOption(const Args& args, const std::string& name, long long lo, long long hi, long long* value,
               std::string* message) {
    const std::string text = Option(args, name);
    // An absent option leaves *value alone, so the number the caller put there is the default.
    if (text.empty()) return true;
    size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoll stops at the first character it cannot use: for "3x" it reports 1 character used out
    // of 2, and the text is refused. After an exception used is 0, which cannot equal the size of
    // a text that is not empty.
    if (used != text.size() || v < lo || v > hi) {
        *message = name + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   ", not '" + text + "'";
        return false;
    }
    *value = v;
    return true;
}

bool IsDriver(const std::string& aName) {
    // The comparison is exact, so "rhino" does not pass for "Rhino".
    return std::find(game::kCharacters.begin(), game::kCharacters.end(), aName) != game::kCharacters.end();
}

std::string Joined(const std::vector<std::string>& aNames) {
    std::string out;
    for (const std::string& n : aNames) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Writes seconds as minutes:seconds. 83.456 has 1 whole minute and gives "1:23.456"; the zero
// padding to six characters turns 5.2 into "0:05.200".
std::string Clock(float aSeconds) {
    char text[32];
    const int minutes = static_cast<int>(aSeconds / 60);
    std::snprintf(text, sizeof text, "%d:%06.3f", minutes, aSeconds - 60.0f * static_cast<float>(minutes));
    return text;
}

// The integration tests read these keys by name, so renaming one breaks them. player_position and
// player_result repeat the first player's entry, with -1 and an empty text when there are no
// players. The memory figures are taken during this call, after the race has run.
nlohmann::json ToJson(const content::RaceReport& r) {
    nlohmann::json order = nlohmann::json::array();
    for (const content::KartResult& k : r.order)
        order.push_back({{"driver", k.driver}, {"human", k.human}, {"finished", k.finished}, {"time", k.time},
                         {"resets", k.resets}});
    nlohmann::json players = nlohmann::json::array();
    for (const content::PlayerResult& p : r.players)
        players.push_back({{"player", p.player}, {"result", p.result}, {"reports", p.reports}, {"position", p.position}});
    nlohmann::json j = {{"track", r.options.track},
                        {"seed", r.options.seed},
                        {"laps", r.options.laps},
                        {"split", r.options.split},
                        {"order", order},
                        {"items_used", r.itemsUsed},
                        {"player_position", r.players.empty() ? -1 : r.players.front().position},
                        {"player_result", r.players.empty() ? "" : r.players.front().result},
                        {"players", players},
                        {"results_shown", r.resultsShown},
                        {"results_panel_built", r.resultsPanelBuilt},
                        {"stars_collected", r.starsCollected},
                        {"unlocked_characters", r.unlockedCharacters},
                        {"unlocked_tracks", r.unlockedTracks},
                        {"sim_seconds", r.simSeconds},
                        {"wall_seconds", r.wallSeconds},
                        {"race_sim_seconds", r.raceSimSeconds},
                        {"race_wall_seconds", r.raceWallSeconds},
                        {"rss_mb", content::ResidentMB()},
                        {"peak_rss_mb", content::PeakResidentMB()}};
    // The key exists only for a failed race; the tests check for its presence, not its text.
    if (!r.error.empty()) j["error"] = r.error;
    return j;
}

void PrintText(const content::RaceReport& r, int anIndex, int aCount) {
    const content::RaceOptions& o = r.options;
    std::printf("race %d/%d: %s, %d laps, seed %u, %s%s%s\n", anIndex + 1, aCount, o.track.c_str(), o.laps, o.seed,
                o.driver.c_str(), o.split ? " and " : "", o.split ? o.driver2.c_str() : "");
    int place = 0;
    for (const content::KartResult& k : r.order)
        std::printf("  %d. %-10s %-6s %s%s, resets %d\n", ++place, k.driver.c_str(), k.human ? "human" : "",
                    Clock(k.time).c_str(), k.finished ? "" : " (not finished)", k.resets);
    for (const content::PlayerResult& p : r.players)
        std::printf("  player %d: %s, position %d, reported %d time%s\n", p.player,
                    p.result.empty() ? "no result" : p.result.c_str(), p.position, p.reports, p.reports == 1 ? "" : "s");
    std::string items;
    for (const auto& [name, count] : r.itemsUsed) items += (items.empty() ? "" : ", ") + name + " " + std::to_string(count);
    std::printf("  items used: %s\n", items.empty() ? "none" : items.c_str());
    std::printf("  results shown: %s; stars %d; unlocked: %s%s%s\n", r.resultsShown ? "yes" : "no", r.starsCollected,
                Joined(r.unlockedCharacters).c_str(), r.unlockedTracks.empty() || r.unlockedCharacters.empty() ? "" : ", ",
                Joined(r.unlockedTracks).c_str());
    // The last figure is the speed against real time: 120 simulated seconds in 2 wall seconds
    // print as 60. A wall time of zero prints 0 instead of dividing by it.
    std::printf("  simulated %.1f s in %.2f s wall; the race alone %.1f s in %.2f s (%.0f simulated s per wall s)\n",
                r.simSeconds, r.wallSeconds, r.raceSimSeconds, r.raceWallSeconds,
                r.raceWallSeconds > 0 ? r.raceSimSeconds / r.raceWallSeconds : 0.0);
    std::printf("  memory %.1f MB, peak %.1f MB\n", content::ResidentMB(), content::PeakResidentMB());
    if (!r.error.empty()) std::printf("  error: %s\n", r.error.c_str());
}

int RunRace(const Args& args) {
    content::RaceOptions options;
    options.track = Option(args, "--track");
    options.driver = Option(args, "--driver", "Rhino");
    options.split = Flag(args, "--split");
    // The default for the second player depends on the first, so that --split alone never puts
    // both on one driver: --driver Flamingo gives Rhino here, any other driver gives Flamingo.
    options.driver2 = Option(args, "--driver2", options.driver == "Flamingo" ? "Rhino" : "Flamingo");
    long long laps = 3, seed = 1, repeat = 1;
    std::string message;
    // The upper bound of the seed is the largest 32-bit unsigned number, so the narrowing cast
    // further down loses nothing.
    if (!IntOption(args, "--laps", 1, 20, &laps, &message) || !IntOption(args, "--seed", 0, 4294967295LL, &seed, &message) ||
        !IntOption(args, "--repeat", 1, 100000, &repeat, &message))
        return Fail(message);
    // -1 lies outside the accepted range and so marks the option as not given; 0 is a real value
    // that asks for no wait.
    long long wait = -1;
    if (!IntOption(args, "--wait", 0, 600, &wait, &message)) return Fail(message);
    // One number sets both waits. Without --wait both keep the defaults of RaceOptions.
    if (wait >= 0) options.resultsWait = options.stragglersWait = static_cast<float>(wait);
    options.skipIntro = Flag(args, "--skip-intro");
    options.laps = static_cast<int>(laps);
    options.seed = static_cast<uint32_t>(seed);
    if (!IsDriver(options.driver)) return Fail("no driver '" + options.driver + "'");
    // driver2 has a value even in a race for one player, so it is checked only when --split makes
    // use of it.
    if (options.split && !IsDriver(options.driver2)) return Fail("no driver '" + options.driver2 + "'");
    if (options.split && options.driver2 == options.driver) return Fail("the two players need different drivers");
    const bool json = Flag(args, "--json");
    if (options.track.empty()) return Fail("--track T is required");

    // The races play as a new player in a store of their own unless told
    // otherwise: a harness race never alters the player's own progress.
    std::string store = Option(args, "--store");
    std::filesystem::path scratch;
    if (store.empty()) {
        // The process id keeps runs that go on at the same time out of each other's folders. Ids
        // are reused, so a folder left by an earlier process is cleared first.
        scratch = std::filesystem::temp_directory_path() / ("wildkart-race-" + std::to_string(getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
        store = scratch.string();
    }
    // Deletes the scratch folder on every return from here on. It is declared before the engine
    // and the races, and locals are destroyed in reverse order, so both are gone before the folder
    // is. With --store the path is empty and the given folder stays.
    struct RemoveScratch {
        std::filesystem::path path;
        ~RemoveScratch() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    } removeScratch{scratch};
    // Must come before the boot, so that the game's start already works on the chosen folder.
    game::UserData::UseStoreFolder(store);

    Log::SetEcho(Flag(args, "--log"));
    Engine engine;
    engine.MakeActive();
    content::HeadlessRace races(engine);
    std::string error;
    if (!races.Boot(&error)) return Fail("boot failed: " + error);
    const std::vector<std::string> tracks = content::TrackNames(engine);
    if (std::find(tracks.begin(), tracks.end(), options.track) == tracks.end())
        return Fail("no track '" + options.track + "' (tracks: " + Joined(tracks) + ")");

    int failures = 0;
    for (int i = 0; i < repeat; ++i) {
        content::RaceOptions race = options;
        // --seed 11 --repeat 2 runs seeds 11 and 12, and the second must equal a fresh run with
        // --seed 12. The sum is unsigned and wraps, so the seed after 4294967295 is 0.
        race.seed = options.seed + static_cast<uint32_t>(i);
        const content::RaceReport report = races.Run(race);
        // A failed race is counted and still printed, and the remaining ones run on.
        if (!report.error.empty()) ++failures;
        if (json)
            std::printf("%s\n", ToJson(report).dump().c_str());
        else
            PrintText(report, i, static_cast<int>(repeat));
        // Output to a pipe is buffered in blocks; flushing hands a reader each race as it ends and
        // keeps the finished ones if a later race brings the process down.
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

Registration reg("race",
                 "a whole race headless: --track T [--driver D] [--split [--driver2 D2]] [--laps N] [--seed S] "
                 "[--repeat N] [--json] [--skip-intro] [--wait S] [--store DIR] [--log]",
                 RunRace);

}  // namespace
}  // namespace wk::sim
