#include "content/GameContent.h"
#include "content/scenes/LoadingWarmUp.h"
#include "content/scenes/Scenes.h"
#include "content/tracks/TrackScenes.h"
#include "content/ui/MenuBackdrop.h"
#include "content/ui/RaceInterface.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTexture.h"
#include "game/data/LoaderScript.h"
#include "game/data/MenuScript.h"
#include "game/data/StartUpCode.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackManager.h"
#include "game/race/TrackRoots.h"
#include "game/ui/CoverScreen.h"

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

namespace {

// A flat rectangle of one colour (the interface's white texture tinted), placed by its pivot.
UiTexture* Flat(Engine& e, Object* anObject, Vec2 aPosition, Vec2 aSize, Vec2 aPivot, Color aColor, int aDepth) {
    auto* t = anObject->AddComponent<UiTexture>();
    t->mainTexture = UiSystem::Of(e).WhiteTexture();
    t->size = aSize;
    t->pivot = aPivot;
    t->color = aColor;
    t->depth = aDepth;
    anObject->transform().localPosition = {aPosition.x, aPosition.y, 0};
    return t;
}

}  // namespace

// The loading screen: the menu's landscape with a bar along its foot that
// the loader scales from the left. Drawn from two textures and no atlas or
// font, so that the first frame shows at once; its frames also ready what
// the race will draw and play (LoadingWarmUp).
void BuildLoadingScene(Engine& e) {
    Object* loader = e.CreateObject("Loader");
    auto* script = loader->AddComponent<LoaderScript>();
    loader->AddComponent<UiRoot>();
    loader->AddComponent<LoadingWarmUp>();
    Object* camera = e.CreateObject("LoaderCamera", loader);
    Object* background = e.CreateObject("BackgroundPanel", loader);
    background->AddComponent<UiTexture>()->mainTexture = MenuBackdropTexture();
    background->GetComponent<UiTexture>()->size = {1280, 720};
    background->AddComponent<CoverScreen>();
    Object* panel = e.CreateObject("LoaderPanel", loader);
    Object* splash = e.CreateObject("SplashPanel", loader);
    Object* track = e.CreateObject("LoadingBarTrack", panel);
    Flat(e, track, {0, -300}, {608, 28}, {0.5f, 0.5f}, Color{0.14f, 0.15f, 0.29f, 0.55f}, 1);
    Object* bar = e.CreateObject("LoadingBar", panel);
    Flat(e, bar, {-300, -300}, {600, 20}, {0, 0.5f}, Color{1.0f, 0.84f, 0.25f, 1}, 2);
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
