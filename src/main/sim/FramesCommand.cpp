// wildkart-sim frames [--track T] [--quality low|high] [--frames N]: a race
// in a 1280x720 window as a player sees it (the game booted to the menu and
// the race loaded the way the menu loads one, the player's kart driving
// itself), then N frames (180) run in real time the way the game's window
// loop runs them. Prints the frame interval (mean, 95th percentile) and the
// main loop's work per frame (mean, median: events, the engine's frame and
// the buffer swap), the figures the browser test prints for the web build.
// Needs a display (Xvfb with llvmpipe serves); pin it to compare runs:
//   taskset -c 1,2 env LP_NUM_THREADS=2 wildkart-sim frames --quality low
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "game/data/Data.h"
#include "game/data/Scripts.h"
#include "game/karts/KartPlayer.h"
#include "game/race/LevelScript.h"
#include "game/ui/Options.h"
#include "sim/Command.h"

namespace wk::sim {
namespace {

using Clock = std::chrono::steady_clock;

int Fail(const std::string& message) {
    std::fprintf(stderr, "wildkart-sim frames: %s\n", message.c_str());
    return 1;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool RaceOn() {
    const game::LevelScript* level = game::Scripts::levelScript.get();
    return level && level->levelState == game::LevelScript::gameState::RACE;
}

int RunFrames(const Args& args) {
    const std::string track = Option(args, "--track", "WesternTrack1");
    const std::string quality = Option(args, "--quality", "low");
    if (quality != "low" && quality != "high") return Fail("--quality is low or high, not '" + quality + "'");
    int frames = 0;
    try {
        frames = std::stoi(Option(args, "--frames", "180"));
    } catch (...) {
        return Fail("--frames needs a whole number, not '" + Option(args, "--frames") + "'");
    }
    if (frames < 10 || frames > 100000) return Fail("--frames must be between 10 and 100000");

    Engine engine;
    engine.MakeActive();
    Application app(engine, AppConfig{});
    std::string error;
    if (!app.Open(&error)) return Fail(error);
    const ShotSceneSetup* hud = ShotScenes::Find("hud");
    if (!hud) return Fail("no hud scene");
    if (!(*hud)(engine, {"--track", track}, &error)) return Fail(error);
    game::Data::highDetails = quality == "high";
    game::Options::SetVisuals();
    game::KartPlayer::driveItself = true;

    // The game's own loop: each frame's time is the time since the last one.
    Clock::time_point last = Clock::now();
    auto frame = [&] {
        const Clock::time_point now = Clock::now();
        app.Frame(std::min(0.1f, static_cast<float>(Ms(now - last) / 1000.0)));
        last = now;
    };
    // Through the intro and the countdown, then a few seconds of driving.
    for (int i = 0; i < 60 * 60 && !RaceOn() && !app.quitting(); ++i) frame();
    if (!RaceOn()) return Fail("the race did not start on " + track);
    for (int i = 0; i < 60 * 3; ++i) frame();

    std::vector<double> gaps, work;
    Clock::time_point previous{};
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point began = Clock::now();
        if (i > 0) gaps.push_back(Ms(began - previous));
        previous = began;
        frame();
        work.push_back(Ms(Clock::now() - began));
    }
    std::sort(gaps.begin(), gaps.end());
    std::sort(work.begin(), work.end());
    auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); };
    std::printf("race at %dx%d, %s, %s: frame interval mean %.1f ms (95th percentile %.1f ms); "
                "main loop work mean %.1f ms, median %.1f ms\n",
                app.pixelWidth(), app.pixelHeight(), quality == "high" ? "Fantastic" : "Very Low", track.c_str(), mean(gaps),
                gaps[gaps.size() * 95 / 100], mean(work), work[work.size() / 2]);
    return 0;
}

Registration reg("frames", "a race's frame time in a window, the game's own loop", RunFrames);

}  // namespace
}  // namespace wk::sim
