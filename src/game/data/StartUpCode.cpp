/*
 * Carries the game from boot to a usable state in two stages. Awake reads the configuration and
 * creates the audio object; Update then waits until the first scenes can be loaded and calls
 * Initialize once. A failure in either stage stores its message in pStartUpError, sets pFailed and
 * asks the engine to quit. The static pRanOnce lets one instance per run do this work.
 */
#include "game/data/StartUpCode.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/StartUpAudio.h"
#include "game/data/AssetBundle.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Languages.h"
#include "game/data/Scripts.h"
#include "game/data/UserData.h"
#include "game/portal/InterstitialAdsScript.h"
#include "game/portal/PortalBridges.h"

namespace wk::game {

bool StartUpCode::pRanOnce = false;
std::string StartUpCode::pStartUpError;

void StartUpCode::ResetForTests() {
    pRanOnce = false;
    pStartUpError.clear();
}

void StartUpCode::Awake() {
    if (!PublisherLayer::ShieldAddress()) PublisherLayer::ShowBanner();
    Languages::SetInterfaceLanguage(Languages::kLanguage);
    if (pRanOnce) {
        engine().Destroy(&object());
        // Marks the duplicate as failed, so it neither initializes in Update nor saves on
        // quitting.
        pFailed = true;
        return;
    }
    pRanOnce = true;
    object().MarkPersistent();
    try {
        Data::Init(globalsText, sharedText, globalsName, sharedName);
    } catch (const DataError& e) {
        // Bad configuration stops start-up; the stored progress is not touched.
        pStartUpError = e.what();
        pFailed = true;
        Log::Error(std::string("Start-up stopped: ") + e.what());
        engine().RequestQuit();
        return;
    }
    Object* audio = CreateGameAudioObject(engine());
    audio->MarkPersistent();
    InterstitialAdsScript::StartUp();
}

void StartUpCode::Update() {
    if (pFailed || pInitialized) return;
    SceneManager& scenes = engine().scenes();
    // Scenes 0 to 3 must all be loadable; if one is not, the check is repeated on the next frame.
    for (int i = 0; i <= 3; ++i)
        if (!scenes.CanStreamedLevelBeLoaded(i)) return;
    Initialize();
    // Set even when Initialize has just failed, which is why OnApplicationQuit tests both flags.
    pInitialized = true;
}

void StartUpCode::Initialize() {
    if (pInitialized) return;
    try {
        // Progress is loaded before start-up is finished. An exception from either step also
        // leaves the input manager uncreated.
        if (Data::loadUserData) UserData::Load();
        GameData::FinishStartUp();
        Scripts::Init();
    } catch (const std::exception& e) {
        pStartUpError = e.what();
        pFailed = true;
        Log::Error(std::string("Start-up stopped: ") + e.what());
        engine().RequestQuit();
    }
}

void StartUpCode::OnApplicationPause(bool aPaused) { GameData::OnPauseChanged(aPaused); }

void StartUpCode::OnApplicationQuit() {
    // What changed since the last save (a lost race's unlocks and medals)
    // is kept; a start-up that failed leaves the stored progress alone.
    if (pInitialized && !pFailed) UserData::Save();
    // Runs after a failed start-up too. Downloads still in progress are skipped, and so are those
    // that yielded no bundle.
    for (auto& [name, download] : Data::stringToBundle)
        if (download && download->isDone())
            if (auto bundle = download->assetBundle()) bundle->Unload();
}

}  // namespace wk::game
