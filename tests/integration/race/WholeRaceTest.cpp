// Whole races through `wildkart-sim race --json`, each in a store folder of
// its own: every kart finishes, each player's result is reported once, the
// results come up, the stored progress holds the race, and the same seed
// gives the same race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wk::test {
namespace {

using nlohmann::json;

struct SimRun {
    int status = -1;
    std::vector<json> races;
    std::string store;
};

std::string Folder(const std::string& aName) {
    auto dir = std::filesystem::temp_directory_path() / ("wildkart-tests-" + std::to_string(::getpid())) / ("race-" + aName);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Runs the harness with `anArgs`; stdout's JSON lines are the races.
SimRun Race(const std::string& aName, const std::string& anArgs) {
    SimRun run;
    run.store = Folder(aName);
    const std::string command = std::string(WK_SIM) + " race --json --store '" + run.store + "' " + anArgs + " 2>'" +
                                run.store + "/stderr.txt'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    run.status = pclose(out);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') run.races.push_back(json::parse(line));
    return run;
}

// The stored progress text's value of `aKey` ("Key value" lines).
std::string StoredValue(const std::string& aStore, const std::string& aKey) {
    std::ifstream in(aStore + "/prefs.json");
    if (!in) return "";
    const std::string save = json::parse(in).value("Save", "");
    std::smatch m;
    const std::regex line("(^|\n)" + aKey + " ([^\r\n]*)");
    return std::regex_search(save, m, line) ? m[2].str() : "";
}

// One track's entry of a stored "[#Track:value,...]" table.
std::string StoredEntry(const std::string& aStore, const std::string& aKey, const std::string& aTrack) {
    const std::string table = StoredValue(aStore, aKey);
    std::smatch m;
    return std::regex_search(table, m, std::regex("#" + aTrack + ":([^,\\]]*)")) ? m[1].str() : "";
}

// What every whole race must show, one or two players.
void ExpectWholeRace(const json& r, size_t aHumans) {
    ASSERT_FALSE(r.contains("error")) << r.dump();
    const json& order = r["order"];
    ASSERT_EQ(order.size(), 8u) << r.dump();
    size_t humans = 0;
    for (const json& k : order) {
        EXPECT_TRUE(k["finished"].get<bool>()) << k["driver"] << " did not finish: " << r.dump();
        humans += k["human"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(humans, aHumans);
    ASSERT_EQ(r["players"].size(), aHumans);
    for (const json& p : r["players"]) {
        EXPECT_EQ(p["reports"], 1) << "player " << p["player"] << "'s result is reported once";
        EXPECT_TRUE(p["result"] == "Victory" || p["result"] == "Defeat") << p.dump();
    }
    // The humans' positions are their places in the finishing order (by time).
    std::vector<int> places, positions;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i]["human"].get<bool>()) places.push_back(static_cast<int>(i) + 1);
    for (const json& p : r["players"]) positions.push_back(p["position"]);
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, places) << r.dump();
}

class WholeRace : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeRace, OnePlayerRaceEndsWithEveryKartHomeAndTheProgressStored) {
    const std::string track = GetParam();
    const SimRun run = Race(track, "--track " + track + " --laps 3 --seed 3");
    ASSERT_EQ(run.races.size(), 1u) << "exit status " << run.status;
    EXPECT_EQ(run.status, 0);
    const json& r = run.races[0];
    ExpectWholeRace(r, 1);
    EXPECT_EQ(r["track"], track);
    EXPECT_EQ(r["laps"], 3);
    const int position = r["player_position"];
    EXPECT_GE(position, 1);
    EXPECT_LE(position, 8);
    EXPECT_EQ(StoredEntry(run.store, "TrackFinishPositions", track), std::to_string(position))
        << "the best finishing position of the track is stored";
    const std::string stars = StoredValue(run.store, "Stars");
    ASSERT_FALSE(stars.empty());
    EXPECT_GT(std::stoi(stars), 0) << "the stars stand where the human's kart drives, and its race adds them to the total";
    // A new player's store afterwards: the race's stars, its record, its unlocks.
    EXPECT_EQ(StoredValue(run.store, "Stars"), std::to_string(r["stars_collected"].get<int>()));
    double playerTime = 0;
    for (const json& k : r["order"])
        if (k["human"].get<bool>()) playerTime = k["time"];
    const std::string record = StoredEntry(run.store, "TrackRecords", track);
    ASSERT_FALSE(record.empty());
    EXPECT_LE(std::stod(record), playerTime + 0.01) << "a record the race beat is stored";
    for (auto [reported, stored] : {std::pair{"unlocked_characters", "UnlockedCharacters"},
                                    std::pair{"unlocked_tracks", "UnlockedTracks"}})
        for (const json& name : r[reported])
            EXPECT_NE(StoredValue(run.store, stored).find(name.get<std::string>()), std::string::npos)
                << name << " was unlocked in the race but is not stored";
    EXPECT_TRUE(r["results_shown"].get<bool>()) << "the results come up";
}

INSTANTIATE_TEST_SUITE_P(Tracks, WholeRace,
                         ::testing::Values("CityTrack1", "CityTrack3", "FarmTrack3", "JurassicTrack1", "JurassicTrack2",
                                           "JurassicTrack4", "WesternTrack1", "WesternTrack2", "WesternTrack3"));

class SplitRace : public ::testing::TestWithParam<const char*> {};

TEST_P(SplitRace, BothPlayersFinishAndEachIsReportedOnce) {
    const std::string track = GetParam();
    const SimRun run = Race(std::string("split-") + track, "--track " + track + " --split --laps 2 --seed 4");
    ASSERT_EQ(run.races.size(), 1u) << "exit status " << run.status;
    EXPECT_EQ(run.status, 0);
    ExpectWholeRace(run.races[0], 2);
    EXPECT_TRUE(run.races[0]["results_shown"].get<bool>()) << "the results come up";
    EXPECT_EQ(run.races[0]["players"][0]["player"], 1);
    EXPECT_EQ(run.races[0]["players"][1]["player"], 2);
}

INSTANTIATE_TEST_SUITE_P(Tracks, SplitRace, ::testing::Values("CityTrack3", "JurassicTrack2"));

// Races in which a computer kart used to equip a tank just as a rocket or
// hammer hit ran out: the body stayed held where it landed, and the kart was
// put back every two seconds and never finished.
struct PinnedCase {
    const char* track;
    int seed;
    int laps;
};

class PinnedRace : public ::testing::TestWithParam<PinnedCase> {};

TEST_P(PinnedRace, EveryKartDrivesOnAfterAHitAndFinishes) {
    const PinnedCase c = GetParam();
    const std::string name = std::string("pinned-") + c.track + "-" + std::to_string(c.seed);
    const SimRun run = Race(name, std::string("--track ") + c.track + " --laps " + std::to_string(c.laps) +
                                      " --seed " + std::to_string(c.seed));
    ASSERT_EQ(run.races.size(), 1u) << "exit status " << run.status;
    ExpectWholeRace(run.races[0], 1);
    for (const json& k : run.races[0]["order"])
        EXPECT_LE(k["resets"].get<int>(), 4) << k["driver"] << " was put back again and again: " << run.races[0].dump();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PinnedRace,
                         ::testing::Values(PinnedCase{"CityTrack1", 20, 1}, PinnedCase{"FarmTrack3", 5, 1}),
                         [](const ::testing::TestParamInfo<PinnedCase>& anInfo) {
                             return std::string(anInfo.param.track) + "Seed" + std::to_string(anInfo.param.seed);
                         });

// A race after another one in the same process equals the same seed's race
// in a fresh process: nothing of a race leaks into the next, and nothing
// but the seed decides.
TEST(RaceDeterminism, TheSameSeedGivesTheSameOrderAndTimesBitForBit) {
    const SimRun two = Race("determinism-two", "--track FarmTrack3 --laps 1 --seed 11 --repeat 2");
    const SimRun one = Race("determinism-one", "--track FarmTrack3 --laps 1 --seed 12");
    ASSERT_EQ(two.races.size(), 2u);
    ASSERT_EQ(one.races.size(), 1u);
    EXPECT_EQ(two.races[1]["seed"], 12);
    EXPECT_EQ(two.races[1]["order"].dump(), one.races[0]["order"].dump());
    EXPECT_EQ(two.races[1]["items_used"].dump(), one.races[0]["items_used"].dump());
    EXPECT_EQ(two.races[1]["player_position"], one.races[0]["player_position"]);
    EXPECT_NE(two.races[0]["order"].dump(), two.races[1]["order"].dump()) << "another seed, another race";
}

}  // namespace
}  // namespace wk::test

namespace wk::test {
namespace {

// Two hundred races in one process: the memory after the last is within a
// few MB of that after the tenth (the first ones fill caches and pools).
TEST(RaceSoak, TwoHundredRacesInOneProcessKeepTheirMemory) {
    const SimRun run = Race("soak", "--track CityTrack3 --laps 1 --skip-intro --wait 1 --repeat 200 --seed 100");
    ASSERT_EQ(run.races.size(), 200u) << "exit status " << run.status;
    EXPECT_EQ(run.status, 0);
    for (const json& r : run.races) ASSERT_FALSE(r.contains("error")) << r.dump();
    const double tenth = run.races[9]["rss_mb"], last = run.races[199]["rss_mb"];
    std::printf("soak: %.1f MB after race 10, %.1f MB after race 200, peak %.1f MB\n", tenth, last,
                run.races[199]["peak_rss_mb"].get<double>());
    EXPECT_LT(last - tenth, 4.0) << "memory grows race after race";
}

}  // namespace
}  // namespace wk::test
