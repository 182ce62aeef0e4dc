#include "content/StartupMarks.h"

#include <cstdio>
#include <cstdlib>

#include "content/StartupClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/data/Data.h"
#include "game/data/MenuScript.h"
#include "game/data/Scripts.h"
#include "game/race/LevelScript.h"

namespace wk::content {

namespace {
bool MenuUp(Engine& engine) {
    return engine.scenes().ActiveScene() == "Game" && engine.FindObjectOfType<game::MenuScript>();
}

// Whether a camera drawing more than the interface is on the screen (the
// frame that builds the race still shows only the interface's loading panel).
bool WorldDrawn(Engine& engine) {
    const uint32_t interfaceOnly = Layers::Mask(Layers::Interface);
    for (const Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && !c->targetTexture && (c->cullingMask & ~interfaceOnly) != 0) return true;
    return false;
}

// Frames shorter than this are reported together, a run of them a line.
constexpr double kLongFrameMs = 25;
}  // namespace

void StartupMarks::Mark(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "Start-up: %s (%.0f ms after launch)", what, MillisecondsSinceLaunch());
    Log::Message(text);
}

void StartupMarks::FlushFrames() {
    if (shortFrames_ == 0) return;
    LogStartupStep(std::to_string(shortFrames_) + " frames of " + frameScene_, shortMs_);
    shortFrames_ = 0;
    shortMs_ = 0;
}

// Each frame until the race is drawn is a step: long ones alone, runs of
// short ones of one scene together.
void StartupMarks::TimeFrame() {
    if (race_) return;
    const double ms = StartupLap();
    const std::string scene = engine().scenes().ActiveScene();
    if (scene != frameScene_) FlushFrames();
    frameScene_ = scene;
    if (ms < kLongFrameMs) {
        ++shortFrames_;
        shortMs_ += ms;
        return;
    }
    FlushFrames();
    LogStartupStep("frame " + std::to_string(engine().time().frameCount) + " of " + scene, ms);
}

void StartupMarks::Presented() {
    TimeFrame();
    if (!first_) {
        first_ = true;
        Mark("first frame drawn");
    }
    if (!menu_ && MenuUp(engine())) {
        menu_ = true;
        FlushFrames();
        Mark("menu drawn");
    }
    const game::LevelScript* level = game::Scripts::levelScript.get();
    if (!race_ && level && level->levelLoaded && WorldDrawn(engine())) {
        race_ = true;
        FlushFrames();
        Mark("race drawn");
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
