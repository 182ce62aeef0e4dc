/*
 * Declares the behaviour that moves the loading bar from Update and requests the next scene, with
 * two private flags recording how far the sequence has gone.
 */
#pragma once
// The loading screen: a bar that fills while the next scene is prepared.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class LoaderScript : public Behaviour {
public:
    Ref<Object> loaderCamera, backgroundPanel, loaderPanel, splashPanel, loadingBar;
    Ref<Object> aButton;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadlevelGame();
    void ShowSplashLoadLevelGame();
    void LoadlevelGameLoaderPanelStay();
    void HideLoaderPanel();
    void OnButton(Object* go);
    void OnButton(const std::string& aButtonName);
    static void OpenURL(std::string url);

    float LoadingBarPercentage() const { return pLoadingBarPercentage; }

private:
    float pLoadingBarPercentage = 0;
    // Once set, Update no longer advances the timed bar, so the splash is queued once.
    bool pSplashShown = false;
    bool pGameRequested = false;
};

}  // namespace wk::game
