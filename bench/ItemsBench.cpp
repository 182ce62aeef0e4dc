// Cost of the items in a headless race frame: eight karts racing on a real
// track (the race built by the level, as in the game), with no items and
// with twenty live items kept topped up along the track (homing missiles,
// rockets, tornadoes, balloons and blocks). Each iteration is one frame of
// 1/60 s. Target: twenty items cost at most 25% over none.
//   ItemsBench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
#include "engine/spline/SplineShape.h"

namespace {

using namespace wk;

constexpr float kFrame = 1.0f / 60.0f;

int LiveItems(Engine& e) {
    return static_cast<int>(e.FindObjectsOfType<game::ItemRocket>().size() + e.FindObjectsOfType<game::ItemHoming>().size() +
                            e.FindObjectsOfType<game::ItemTornado>().size() + e.FindObjectsOfType<game::ItemBalloon>().size() +
                            e.FindObjectsOfType<game::ItemBlock>().size());
}

// New items at spread-out points of the path until `aCount` live.
void TopUp(Engine& e, int aCount, int& aNext) {
    for (int live = LiveItems(e); live < aCount; ++live, ++aNext) {
        const float alpha = static_cast<float>(aNext % 37) / 37.0f;
        const Vec3 at = game::TrackData::PathPoint(alpha) + Vec3{0, 0.5f, 0};
        Vec3 ahead = game::TrackData::PathPoint(alpha + 0.002f) - game::TrackData::PathPoint(alpha);
        ahead.y = 0;
        ahead = ahead.Normalized();
        switch (aNext % 5) {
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
    state.counters["live_items"] = LiveItems(engine);
    state.counters["karts"] = static_cast<double>(game::TrackData::kartList.size());
}

BENCHMARK(RaceFrame)
    ->ArgName("items")
    ->Arg(0)
    ->Arg(20)
    ->Iterations(1200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
