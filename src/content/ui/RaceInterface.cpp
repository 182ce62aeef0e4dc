#include "content/ui/RaceInterface.h"

#include <stdexcept>
#include <string>

#include "content/GameContent.h"
#include "content/ui/InterfacePanels.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/race/LevelScript.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/UiLayout.h"

namespace wk::content {

namespace {

Object* Layout(Engine& e, Object* aRoot, const char* aName) {
    return game::UiLayout::BuildFile(e, AssetsDir() + "/ui/" + aName + ".txt", aRoot);
}

// A child the scene cannot do without; its absence is a content error.
Object* Need(Object* aParent, const std::string& aPath) {
    Object* o = aParent->FindChild(aPath);
    if (!o) throw std::runtime_error("interface layout " + aParent->name + " has no " + aPath);
    return o;
}

template <class T>
T* NeedComponent(Object* aParent, const std::string& aPath) {
    T* c = Need(aParent, aPath)->GetComponent<T>();
    if (!c) throw std::runtime_error("interface layout " + aParent->name + ": " + aPath + " is not the right widget");
    return c;
}

}  // namespace

Object* BuildSceneInterface(Engine& anEngine) {
    Object* root = anEngine.CreateObject("Interface");
    root->AddComponent<UiRoot>();
    auto* controller = root->AddComponent<game::InterfaceScript>();

    Object* hud = Layout(anEngine, root, "InterfacePanel");
    Object* card = Layout(anEngine, root, "CinematicPanel");
    Object* fades = Layout(anEngine, root, "FadePanel");
    // Shown by the controller once the level has loaded; its set-up runs then.
    hud->SetActive(false);
    card->SetActive(false);

    auto* panel = hud->AddComponent<game::InterfacePanel>();
    panel->brandingButton = Need(hud, "BrandingButton");
    panel->controlButtons = Need(hud, "ControlButtons");
    panel->soundButtonSprite = NeedComponent<UiSprite>(hud, "ControlButtons/SoundButton");
    panel->countDown = Need(hud, "CountDown");
    panel->touchControls = Need(hud, "TouchControls");
    panel->primaryFireButton = Need(hud, "TouchControls/PrimaryFireButton");
    panel->secondaryFireButton = Need(hud, "TouchControls/SecondaryFireButton");
    Need(hud, "TouchControls/Joystick");

    controller->fadePanel = fades;
    controller->interfacePanel = hud;
    controller->cinematicPanel = card;
    controller->timeToBeat = NeedComponent<UiLabel>(card, "Record/TimeToBeat");
    Need(card, "Title/Header/ShadowHeader");
    Need(card, "SkipButton");
    BuildRacePanels(anEngine, root, *controller);
    BuildMenuPanels(anEngine, root, *controller);
    return root;
}

// `wildkart-sim shot --scene hud [--track T] [--driver D] [--skip S]`: the
// game booted to the menu and a race loaded the way the menu loads one; the
// intro is skipped S game seconds after the level has loaded (default 0.5;
// "none" lets the intro fly-by run to its end). The race cameras show it.
namespace {

class HudShotSkip : public Behaviour {
public:
    float skipAt = 0.5f;

    void Start() override { pStartedAt = engine().time().time; }
    void Update() override {
        if (pSkipped || engine().time().time - pStartedAt < skipAt) return;
        if (game::InterfaceScript* ui = game::Scripts::interfaceScript.get()) ui->OnButton("SkipButton");
        pSkipped = true;
    }

private:
    double pStartedAt = 0;
    bool pSkipped = false;
};

bool SetupHudShot(Engine& e, const ShotArgs& args, std::string* error) {
    const std::string skipText = ShotArg(args, "--skip", "0.5");
    float skip = -1;
    if (skipText != "none") {
        try {
            skip = std::stof(skipText);
        } catch (const std::exception&) {
        }
        if (!(skip >= 0)) {
            if (error) *error = "--skip needs a number of seconds or none, not " + skipText;
            return false;
        }
    }
    SetUpGame(e);
    if (!BootToMenu(e, 1.0f / 60.0f, 60 * 20, error)) return false;
    game::Data::scene = "Level";
    game::Data::track = ShotArg(args, "--track", "CityTrack1");
    game::Data::kartPlayerOne = ShotArg(args, "--driver", "Rhino");
    game::GameData::splitScreen = false;
    e.scenes().LoadScene("Loading");
    for (int frame = 0; frame < 60 * 30; ++frame) {
        if (game::Scripts::levelScript && game::Scripts::levelScript->levelLoaded) break;
        e.RunFrame(1.0f / 60.0f);
    }
    if (!game::Scripts::levelScript || !game::Scripts::levelScript->levelLoaded) {
        if (error) *error = "the race level did not load " + game::Data::track;
        return false;
    }
    if (skip >= 0) e.CreateObject("HudShotSkip")->AddComponent<HudShotSkip>()->skipAt = skip;
    return true;
}

ShotSceneRegistration hudShot("hud", SetupHudShot);

}  // namespace

}  // namespace wk::content
