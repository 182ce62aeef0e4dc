// The title music: how long its first second takes from a start with the
// levels kept on disk and from one without them (they are measured then),
// and what playing it costs the thread that makes it, per second of music.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "content/GameContent.h"
#include "content/sound/MusicLevels.h"
#include "content/sound/SoundBank.h"
#include "content/sound/Synth.h"
#include "engine/audio/AudioClip.h"

namespace {

namespace fs = std::filesystem;

wk::content::SoundBank Bank(const fs::path& cache) {
    wk::content::SoundBank bank = wk::content::SoundBank::ReadFolder(wk::content::AssetsDir() + "/sounds");
    bank.UseCache(wk::content::MusicLevelsCache(cache.string()));
    return bank;
}

// Make the clip and read its first second, as the device does on Play.
void BM_TitleMusicFirstSecond(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    const fs::path cache = fs::temp_directory_path() / "wk_music_bench";
    fs::remove_all(cache);
    const wk::content::SoundBank bank = Bank(cache);
    if (kept) bank.Make("MenuMusic")->CopySamples();  // leaves the levels on disk
    std::vector<int16_t> second(2 * wk::content::kSampleRate);
    for (auto _ : state) {
        if (!kept) {
            state.PauseTiming();
            fs::remove_all(cache);
            state.ResumeTiming();
        }
        auto clip = bank.Make("MenuMusic");
        clip->ReadSamples(0, second.size(), second.data());
        benchmark::DoNotOptimize(second.data());
    }
    fs::remove_all(cache);
}
BENCHMARK(BM_TitleMusicFirstSecond)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten seconds of the race music, read on as a voice reads it.
void BM_GameMusicTenSeconds(benchmark::State& state) {
    const fs::path cache = fs::temp_directory_path() / "wk_music_bench";
    const wk::content::SoundBank bank = Bank(cache);
    auto clip = bank.Make("GameMusic");
    std::vector<int16_t> piece(2 * wk::content::kSampleRate / 4);
    size_t at = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            const size_t n = std::min(piece.size(), clip->sampleCount() - at);
            clip->ReadSamples(at, n, piece.data());
            at = (at + n) % clip->sampleCount();
        }
        benchmark::DoNotOptimize(piece.data());
    }
    fs::remove_all(cache);
}
BENCHMARK(BM_GameMusicTenSeconds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
