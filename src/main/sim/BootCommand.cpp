// wildkart-sim boot: the boot flow to the menu, headless, printing the log.
#include <cstdio>
#include <exception>
#include <string>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sim/Command.h"

namespace wk::sim {
namespace {

// Exit codes: 2 for a --seconds that cannot be read, 1 when the menu is not reached, 0 when it is.
int RunBoot(const Args& args) {
    float seconds = 30;
    try {
        seconds = std::stof(Option(args, "--seconds", "30"));
    } catch (const std::exception&) {
        std::fprintf(stderr, "--seconds needs a number\n");
        return 2;
    }
    Log::SetEcho(true);
    Engine engine;
    engine.MakeActive();
    std::string error;
    bool ok = false;
    try {
        content::SetUpGame(engine);
        // Counts in engine frames: the default 30 seconds gives 30 * 60 = 1800 steps of 1/60 s. An
        // exception leaves ok false, so it ends in the same report as a boot that returns false.
        ok = content::BootToMenu(engine, 1.0f / 60.0f, static_cast<int>(seconds * 60), &error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) {
        std::fprintf(stderr, "boot failed: %s\n", error.c_str());
        return 1;
    }
    std::printf("boot: menu reached at %.2f s\n", engine.time().time);
    return 0;
}

Registration reg("boot", "boot to the menu headless and print the log [--seconds S]", RunBoot);

}  // namespace
}  // namespace wk::sim
