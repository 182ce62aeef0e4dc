/*
 * Runs the loading screen in two modes chosen by Data::scene. Outside "Level", Update fills the
 * bar over one second, then shows the splash or requests the "Game" scene; for "Level" the bar
 * follows the streaming of the track, and the scene is requested once streaming has filled half of
 * it. pSplashShown and pGameRequested end the timed phase, and the latter also limits the level
 * mode to one request. Button presses arrive as messages and are handled by name.
 */
#include "game/data/LoaderScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "game/data/Data.h"
#include "game/data/Languages.h"
#include "game/data/Localize.h"
#include "game/data/Scripts.h"
#include "game/data/WebLinks.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackRoots.h"

namespace wk::game {

namespace {
void Show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->SetActive(on);
}
}  // namespace

void LoaderScript::Awake() {
    Show(loaderCamera, true);
    pLoadingBarPercentage = 0;
    // The message may carry the pressed object or just its name; other argument types are ignored.
    RegisterMessage("OnButton", [this](const MessageArg& a) {
        if (auto* o = std::get_if<Object*>(&a)) OnButton(*o);
        else if (auto* s = std::get_if<std::string>(&a)) OnButton(*s);
    });
}

void LoaderScript::Start() {
    Languages::Init();
    Show(loaderPanel, true);
}

void LoaderScript::Update() {
    if (Data::scene != "Level") {
        if (!pSplashShown && !pGameRequested) {
            // The bar doubles as a timer: the frame times add up to 1.0 after one second, whatever
            // the frame rate.
            pLoadingBarPercentage += Time::deltaTime();
            if (pLoadingBarPercentage >= 1.0f) {
                if (Data::splash) ShowSplashLoadLevelGame();
                else LoadlevelGame();
            }
        }
    } else {
        Show(loaderPanel, false);
        // Streaming accounts for half of the bar: a progress of 0.6 gives 0.3, and 1.0 gives the
        // 0.5 that triggers the request below.
        pLoadingBarPercentage = 0.5f * engine().scenes().GetStreamProgressForLevel(Data::track);
        if (pLoadingBarPercentage >= 0.5f) LoadlevelGameLoaderPanelStay();
        if (LevelScript* level = Scripts::levelScript.get()) {
            for (const std::string& root : TrackRootNames(Data::track))
                if (!engine().Find(root)) pLoadingBarPercentage += 0.1f;
            if (level->levelLoaded) HideLoaderPanel();
        }
    }
    if (Object* bar = loadingBar.get()) bar->transform().localScale = {pLoadingBarPercentage, 1, 1};
}

void LoaderScript::ShowSplashLoadLevelGame() {
    Show(loaderPanel, false);
    Show(splashPanel, true);
    pLoadingBarPercentage = 0;
    pSplashShown = true;
    // pSplashShown, set above, keeps Update from starting the splash again while this delay runs.
    Invoke([this] { LoadlevelGame(); }, 3.9f);
}

void LoaderScript::LoadlevelGame() {
    Show(loaderPanel, false);
    Show(splashPanel, false);
    pLoadingBarPercentage = 0;
    pGameRequested = true;
    engine().scenes().LoadScene("Game");
}

void LoaderScript::LoadlevelGameLoaderPanelStay() {
    if (pGameRequested) return;  // one request per visit of the loading screen
    pGameRequested = true;
    engine().scenes().LoadScene("Game");
}

void LoaderScript::HideLoaderPanel() {
    Show(loaderPanel, false);
    Show(splashPanel, false);
    pLoadingBarPercentage = 0;
}

void LoaderScript::OnButton(Object* go) {
    aButton = go;
    if (go) OnButton(go->name);
}

void LoaderScript::OnButton(const std::string& aButtonName) {
    Log::Message("Interface OnButton received: " + aButtonName);
    if (aButtonName == "BrandingButton") {
        OpenURL(Localize("BrandingURL"));
        PlayInterfaceSound("Interface/Select");
    } else if (aButtonName == "BrandingSplashButton") {
        OpenURL(Localize("BrandingSplashURL"));
        PlayInterfaceSound("Interface/Select");
    }
}

void LoaderScript::OpenURL(std::string url) {
    // Text without a dot is taken for a localization key; text with a dot is used as the address
    // itself.
    if (url.find('.') == std::string::npos) url = Localize(url);
    Log::Message("OpenURL called,  myEval: " + WindowOpenScript(url));
    OpenWebAddress(url, Data::branding == "Jovarra");
}

}  // namespace wk::game
