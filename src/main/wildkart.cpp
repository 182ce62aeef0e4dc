// The game. It takes no options; configuration is the data texts.
// Opens the window and runs the boot flow in it, on to a race; without a
// display it runs the boot flow headless and says so.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/StartupMarks.h"
#include "engine/app/Application.h"
#include "engine/app/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "game/data/MenuScript.h"
#include "game/data/StartUpCode.h"

namespace {

// Until the menu draws itself, a demo scene keeps the window alive; its
// objects survive the scene changes of the boot flow.
std::vector<wk::Object*> ShowDemoScene(wk::Engine& engine) {
    std::vector<wk::Object*> roots;
    size_t before = engine.Objects().size();
    wk::TestSceneOptions options;
    options.splitScreen = false;
    options.vehicles = 6;
    options.particleSystems = 3;
    wk::BuildTestScene(engine, options);
    for (size_t i = before; i < engine.Objects().size(); ++i) {
        wk::Object* o = engine.Objects()[i].get();
        if (!o->Parent()) {
            o->MarkPersistent();
            roots.push_back(o);
        }
    }
    return roots;
}

// The menu panels do not draw themselves yet: once the menu is reached the
// game goes straight on to a race on the chosen track with the chosen driver.
class RaceFromMenu : public wk::Behaviour {
public:
    std::vector<wk::Object*> demo;
    void Update() override {
        if (started_ || engine().scenes().ActiveScene() != "Game") return;
        auto* menu = engine().FindObjectOfType<wk::game::MenuScript>();
        if (!menu) return;
        started_ = true;
        for (wk::Object* o : demo) engine().Destroy(o);
        demo.clear();
        menu->StartGame();
    }

private:
    bool started_ = false;
};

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
    Object* starter = engine.CreateObject("RaceFromMenu");
    starter->MarkPersistent();
    starter->AddComponent<RaceFromMenu>()->demo = ShowDemoScene(engine);
    content::StartupMarks* marks = content::AddStartupMarks(engine);
    app.SetPresented([marks] { marks->Presented(); });
    engine.scenes().LoadImmediately("Boot", false);
    const int status = app.Run();
    // A start-up that could not go on is a failure, whatever closed the window.
    return game::StartUpCode::StartUpError().empty() ? status : 1;
}
