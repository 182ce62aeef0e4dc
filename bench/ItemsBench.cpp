// Cost of the items in a headless race frame: eight karts racing on a real
// track (the race built by the level, as in the game), with no items and
// with twenty live items kept topped up along the track (homing missiles,
// rockets, tornadoes, balloons and blocks). Each iteration is one frame of
// 1/60 s, five repetitions of 1200 frames each, the two cases in turn.
// Target: twenty items cost at most 25% over none; the last line gives both
// medians and their ratio (bench/items.sh compares programs run by run).
//   ItemsBench
//   WK_ITEMS_KIND=block ItemsBench   tops up one kind only (homing, rocket,
//                                    tornado, balloon or block)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/data/Scripts.h"
#include "game/karts/items/ItemBalloon.h"
#include "game/karts/items/ItemBlock.h"
#include "game/karts/items/ItemHoming.h"
#include "game/karts/items/ItemRocket.h"
#include "game/karts/items/ItemTornado.h"
#include "game/race/ItemManager.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"

namespace {

using namespace wk;

constexpr float kFrame = 1.0f / 60.0f;
const char* const kKinds[] = {"homing", "rocket", "tornado", "balloon", "block"};

template <class T>
int Count(Engine& e) {
    return static_cast<int>(e.FindObjectsOfType<T>().size());
}

int LiveItems(Engine& e) {
    return Count<game::ItemRocket>(e) + Count<game::ItemHoming>(e) + Count<game::ItemTornado>(e) +
           Count<game::ItemBalloon>(e) + Count<game::ItemBlock>(e);
}

// The kind WK_ITEMS_KIND names, or -1 for all in turn.
int OnlyKind() {
    const char* name = std::getenv("WK_ITEMS_KIND");
    for (int k = 0; name && k < 5; ++k)
        if (name == std::string(kKinds[k])) return k;
    return -1;
}

// New items at spread-out points of the path until `aCount` live.
void TopUp(Engine& e, int aCount, int& aNext) {
    static const int only = OnlyKind();
    for (int live = LiveItems(e); live < aCount; ++live, ++aNext) {
        const float alpha = static_cast<float>(aNext % 37) / 37.0f;
        const Vec3 at = game::TrackData::PathPoint(alpha) + Vec3{0, 0.5f, 0};
        Vec3 ahead = game::TrackData::PathPoint(alpha + 0.002f) - game::TrackData::PathPoint(alpha);
        ahead.y = 0;
        ahead = ahead.Normalized();
        switch (only >= 0 ? only : aNext % 5) {
            case 0: game::ItemManager::spawnItemHoming(at, ahead, "Bench"); break;
            case 1: game::ItemManager::spawnItemRocket(at, ahead, "Bench"); break;
            case 2: game::ItemManager::spawnItemTornado(at, "Bench"); break;
            case 3: game::ItemManager::spawnItemBalloon(at, ahead, "Bench"); break;
            default: game::ItemManager::spawnItemBlock(at, "Bench"); break;
        }
    }
}

void RaceFrame(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    Log::SetEcho(false);
    // Every repetition races alike.
    Random::Seed(1);
    Engine engine;
    engine.MakeActive();
    content::SetUpGame(engine);
    game::Data::Init(content::ReadAsset("Globals.txt"), content::ReadAsset("SharedData.txt"));
    game::Data::scene = "Level";
    game::Data::track = "CityTrack1";
    engine.scenes().LoadImmediately("Game", false);
    game::LevelScript* level = nullptr;
    for (int f = 0; f < 1200 && !(level && level->levelLoaded); ++f) {
        engine.RunFrame(kFrame);
        level = game::Scripts::levelScript.get();
    }
    if (!level || !level->levelLoaded) {
        state.SkipWithError("the race was not built");
        return;
    }
    level->StartRace();
    // Let the karts get going first.
    for (int f = 0; f < 300; ++f) engine.RunFrame(kFrame);
    int next = 0;
    int frame = 0;
    for (auto _ : state) {
        if (items > 0 && frame++ % 10 == 0) {
            state.PauseTiming();
            TopUp(engine, items, next);
            state.ResumeTiming();
        }
        engine.RunFrame(kFrame);
    }
    // What was live at the end (the computer drivers use items too).
    state.counters["live_items"] = LiveItems(engine);
    state.counters["homing"] = Count<game::ItemHoming>(engine);
    state.counters["rocket"] = Count<game::ItemRocket>(engine);
    state.counters["tornado"] = Count<game::ItemTornado>(engine);
    state.counters["balloon"] = Count<game::ItemBalloon>(engine);
    state.counters["block"] = Count<game::ItemBlock>(engine);
    int asleep = 0;
    for (auto* b : engine.FindObjectsOfType<game::ItemBlock>()) asleep += b->pRigidBody && b->pRigidBody->IsSleeping();
    state.counters["block_asleep"] = asleep;
    state.counters["karts"] = static_cast<double>(game::TrackData::kartList.size());
}

BENCHMARK(RaceFrame)
    ->ArgName("items")
    ->Arg(0)
    ->Arg(20)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

// The console report, keeping the median frame time of each case.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    double withoutItems = 0, withItems = 0, withoutItemsCpu = 0, withItemsCpu = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const std::string name = r.benchmark_name();
            if (name.find("items:0/") != std::string::npos) {
                withoutItems = r.GetAdjustedRealTime();
                withoutItemsCpu = r.GetAdjustedCPUTime();
            }
            if (name.find("items:20/") != std::string::npos) {
                withItems = r.GetAdjustedRealTime();
                withItemsCpu = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The two cases take turns, repetition by repetition, so that a busy
    // machine weighs on both alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    argc = count;
    argv = args.data();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const RatioReporter& r = reporter;
    if (r.withoutItems > 0 && r.withItems > 0 && r.withoutItemsCpu > 0)
        std::printf(
            "items_frame_ms real %.4f without items, %.4f with 20 live items: %+.1f%%; cpu %.4f, %.4f: %+.1f%% "
            "(target at most +25%%)\n",
            r.withoutItems, r.withItems, 100 * (r.withItems / r.withoutItems - 1), r.withoutItemsCpu, r.withItemsCpu,
            100 * (r.withItemsCpu / r.withoutItemsCpu - 1));
    benchmark::Shutdown();
    return 0;
}
