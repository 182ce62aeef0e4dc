// The game. It takes no options; configuration is the data texts.
// Opens the window and runs the boot flow in it; without a display it runs
// the boot flow headless and says so.
#include <cstdio>
#include <exception>
#include <string>

#include "content/GameContent.h"
#include "engine/app/Application.h"
#include "engine/app/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Until the menu draws itself, a demo scene keeps the window alive; its
// objects survive the scene changes of the boot flow.
void ShowDemoScene(wk::Engine& engine) {
    size_t before = engine.Objects().size();
    wk::TestSceneOptions options;
    options.splitScreen = false;
    options.vehicles = 6;
    options.particleSystems = 3;
    wk::BuildTestScene(engine, options);
    for (size_t i = before; i < engine.Objects().size(); ++i) {
        wk::Object* o = engine.Objects()[i].get();
        if (!o->Parent()) o->MarkPersistent();
    }
}

}  // namespace

int main() {
    using namespace wk;
    Log::SetEcho(true);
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
    ShowDemoScene(engine);
    engine.scenes().LoadImmediately("Boot", false);
    return app.Run();
}
