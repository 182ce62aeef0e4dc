// Whole races headless, as `wildkart-sim race` runs them: eight karts, three
// laps, 1/60 s a frame, on one core. Reports the simulated seconds per wall
// second of the race frames (boot and menu excluded) and the peak memory.
//   build/bench/RaceBench [--benchmark_filter=CityTrack1]
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/race/HeadlessRace.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/UserData.h"

namespace {

// One process-wide game, booted once; each race starts from its menu.
struct Game {
    std::string store = (std::filesystem::temp_directory_path() / ("wildkart-race-bench-" + std::to_string(getpid()))).string();
    wk::Engine engine;
    wk::content::HeadlessRace races{engine};
    bool booted = false;

    Game() {
        wk::Log::SetEcho(false);
        wk::game::UserData::UseStoreFolder(store);
        engine.MakeActive();
        std::string error;
        booted = races.Boot(&error);
        if (!booted) std::fprintf(stderr, "RaceBench: boot failed: %s\n", error.c_str());
        // A first short race fills the caches (music, glyphs) that later races read.
        wk::content::RaceOptions warmUp;
        warmUp.laps = 1;
        warmUp.skipIntro = true;
        warmUp.resultsWait = warmUp.stragglersWait = 1;
        if (booted) races.Run(warmUp);
    }
    ~Game() {
        std::error_code ignored;
        std::filesystem::remove_all(store, ignored);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

// Runs on the core it starts on, so that the figures do not mix cores.
void PinToOneCore() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

void BM_WholeRace(benchmark::State& state, const char* aTrack, bool aSplit) {
    Game& game = TheGame();
    if (!game.booted) {
        state.SkipWithError("boot failed");
        return;
    }
    wk::content::RaceOptions options;
    options.track = aTrack;
    options.laps = 3;
    options.split = aSplit;
    double sim = 0, wall = 0;
    for (auto _ : state) {
        const wk::content::RaceReport r = game.races.Run(options);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        state.SetIterationTime(r.raceWallSeconds);
        sim += r.raceSimSeconds;
        wall += r.raceWallSeconds;
        options.seed += 1;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
    state.counters["race_sim_s"] = sim / static_cast<double>(state.iterations());
    state.counters["peak_rss_mb"] = wk::content::PeakResidentMB();
}

}  // namespace

BENCHMARK_CAPTURE(BM_WholeRace, CityTrack1, "CityTrack1", false)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WholeRace, JurassicTrack4, "JurassicTrack4", false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WholeRace, WesternTrack2_split, "WesternTrack2", true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    PinToOneCore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
