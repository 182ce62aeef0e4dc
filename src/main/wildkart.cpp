// The game. It takes no options; configuration is the data texts.
#include <cstdio>
#include <exception>
#include <string>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main() {
    using namespace wk;
    Log::SetEcho(true);
    Engine engine;
    engine.MakeActive();
    std::fprintf(stderr, "wildkart: no renderer in this build yet; running the boot flow headless\n");
    std::string error;
    bool ok = false;
    try {
        content::SetUpGame(engine);
        ok = content::BootToMenu(engine, 1.0f / 60.0f, 60 * 30, &error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) {
        std::fprintf(stderr, "wildkart: start-up failed: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "wildkart: the menu is up (headless); nothing more to show without a window\n");
    return 0;
}
