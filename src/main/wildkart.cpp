// The game. It takes no options; configuration is the data texts.
// Opens the window and runs the boot flow in it, on to the title; without
// a display it runs the boot flow headless and says so.
#include <cstdio>
#include <exception>
#include <string>

#include "content/GameContent.h"
#include "content/StartupClock.h"
#include "content/StartupMarks.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/StartUpCode.h"

int main() {
    using namespace wk;
    Log::SetEcho(true);
    content::EnableStartupSteps();
    content::StartupStep("launch to main");
    Engine engine;
    engine.MakeActive();
    content::SetUpGame(engine);
    Application app(engine, AppConfig{});
    std::string error;
    if (!app.Open(&error)) {
        std::fprintf(stderr, "wildkart: %s; running the boot flow headless instead\n", error.c_str());
        if (!content::BootToMenu(engine, 1.0f / 60.0f, 60 * 30, &error)) {
            std::fprintf(stderr, "wildkart: start-up failed: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "wildkart: the menu is up (headless); nothing more to show without a window\n");
        return 0;
    }
    content::StartupStep("window and renderer");
    content::StartupMarks* marks = content::AddStartupMarks(engine);
    app.SetPresented([marks] { marks->Presented(); });
    engine.scenes().LoadImmediately("Boot", false);
    const int status = app.Run();
    // A start-up that could not go on is a failure, whatever closed the window.
    return game::StartUpCode::StartUpError().empty() ? status : 1;
}
