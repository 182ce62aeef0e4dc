#include "content/StartupMarks.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/Data.h"
#include "game/data/MenuScript.h"
#include "game/data/Scripts.h"
#include "game/race/LevelScript.h"

namespace wk::content {

namespace {
bool MenuUp(Engine& engine) {
    return engine.scenes().ActiveScene() == "Game" && engine.FindObjectOfType<game::MenuScript>();
}
}  // namespace

void StartupMarks::Presented() {
    if (!first_) {
        first_ = true;
        Log::Message("Start-up: first frame drawn");
    }
    if (!menu_ && MenuUp(engine())) {
        menu_ = true;
        Log::Message("Start-up: menu drawn");
    }
    const game::LevelScript* level = game::Scripts::levelScript.get();
    if (!race_ && level && level->levelLoaded) {
        race_ = true;
        Log::Message("Start-up: race drawn");
    }
}

void StartupMarks::LateUpdate() {
    const char* track = std::getenv("WILDKART_BENCH_RACE");
    if (raceStarted_ || !track || !*track || !MenuUp(engine()) || game::Data::scene == "Level") return;
    raceStarted_ = true;
    game::Data::track = track;
    engine().FindObjectOfType<game::MenuScript>()->StartGame();
}

StartupMarks* AddStartupMarks(Engine& engine) {
    Object* o = engine.CreateObject("StartupMarks");
    o->MarkPersistent();
    return o->AddComponent<StartupMarks>();
}

}  // namespace wk::content
