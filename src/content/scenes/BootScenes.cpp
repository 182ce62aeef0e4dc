#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "content/tracks/TrackScenes.h"
#include "content/ui/RaceInterface.h"
#include "engine/core/Engine.h"
#include "game/data/LoaderScript.h"
#include "game/data/MenuScript.h"
#include "game/data/StartUpCode.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackManager.h"
#include "game/race/TrackRoots.h"

namespace wk::content {

using namespace wk::game;

void BuildBootScene(Engine& e) {
    Object* startUp = e.CreateObject("StartUp");
    auto* code = startUp->AddComponent<StartUpCode>();
    code->globalsText = ReadAsset("Globals.txt");
    code->sharedText = ReadAsset("SharedData.txt");
    code->globalsName = AssetsDir() + "/Globals.txt";
    code->sharedName = AssetsDir() + "/SharedData.txt";
}

void BuildLoadingScene(Engine& e) {
    Object* loader = e.CreateObject("Loader");
    auto* script = loader->AddComponent<LoaderScript>();
    Object* camera = e.CreateObject("LoaderCamera", loader);
    Object* background = e.CreateObject("BackgroundPanel", loader);
    Object* panel = e.CreateObject("LoaderPanel", loader);
    Object* splash = e.CreateObject("SplashPanel", loader);
    Object* bar = e.CreateObject("LoadingBar", panel);
    panel->SetActive(false);
    splash->SetActive(false);
    script->loaderCamera = camera;
    script->backgroundPanel = background;
    script->loaderPanel = panel;
    script->splashPanel = splash;
    script->loadingBar = bar;
}

void BuildGameScene(Engine& e) {
    Object* menu = e.CreateObject("Menu");
    menu->AddComponent<MenuScript>();
    Object* level = e.CreateObject("Level");
    level->AddComponent<LevelScript>();
    level->AddComponent<TrackManager>();
    BuildSceneInterface(e);
}

void RegisterTrackScenes(Engine& e, int aFirstIndex) { RegisterTracks(e, aFirstIndex); }

}  // namespace wk::content
