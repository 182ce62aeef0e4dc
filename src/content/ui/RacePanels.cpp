// The race's panels of the scene object "Interface": pause menu, quit
// confirmation, options strip and results (with the lost race's panel),
// each from its layout in assets/ui, hidden until the controller shows it.
#include "content/GameContent.h"
#include "content/ui/InterfacePanels.h"
#include "content/ui/PanelLayout.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/OptionsPanel.h"
#include "game/ui/ResultsFailedPanel.h"
#include "game/ui/ResultsPanel.h"
#include "game/ui/UiLayout.h"

namespace wk::content {
namespace {

// The name the row's builder is registered under and the one the results panel is given; both uses
// have to agree.
constexpr const char* kResultRowTemplate = "BundleAssets/Shared/Prefabs/Interface/CharacterResult_Prefab";

void BuildResults(Engine& anEngine, Object* aRoot, game::InterfaceScript& aController) {
    // Registers a way to build a row, not a row itself. Each call builds the "CharacterResult" set
    // of the file that also holds the results panel, with no parent. The function captures
    // nothing, so it can outlive this call.
    anEngine.resources().RegisterTemplate(kResultRowTemplate, [](Engine& e) {
        return game::UiLayout::BuildFile(e, AssetsDir() + "/ui/ResultsPanel.txt", nullptr, "CharacterResult");
    });
    Object* results = Layout(anEngine, aRoot, "ResultsPanel");
    auto* panel = results->AddComponent<game::ResultsPanel>();
    panel->CharacterResult = kResultRowTemplate;
    panel->Header = NeedComponent<UiLabel>(results, "Title/Header");
    panel->HeaderShadow = NeedComponent<UiLabel>(results, "Title/HeaderShadow");
    panel->CollectedStars = NeedComponent<UiLabel>(results, "Stars/CollectedStars");
    panel->cup = NeedComponent<UiSprite>(results, "Cup/CupSprite");
    panel->cupShadow = NeedComponent<UiSprite>(results, "Cup/CupShadow");
    panel->submitButton = Need(results, "SubmitButton");
    panel->unlockedWindowCenter = Need(results, "UnlockedWindowCenter");
    panel->unlockedWindowCenterLabel = NeedComponent<UiLabel>(results, "UnlockedWindowCenter/Label");
    panel->unlockedWindowLeft = Need(results, "UnlockedWindowLeft");
    panel->unlockedWindowRight = Need(results, "UnlockedWindowRight");
    // Only checks that the holder exists; the panel gets no pointer to it.
    Need(results, "CharacterResults");

    // The lost race's panel is a child of the results, so the paths looked up from here on start
    // at `failed`. Both the results panel and the controller keep a pointer to it.
    Object* failed = Need(results, "ResultsFailedPanel");
    auto* failedPanel = failed->AddComponent<game::ResultsFailedPanel>();
    failedPanel->targetTime = NeedComponent<UiLabel>(failed, "TargetTime");
    failedPanel->time = NeedComponent<UiLabel>(failed, "Time");
    panel->failedPanel = failed;

    // Neither button answers to Return through its own KeyButton. Retry has a controller button as
    // well as its letter, while Continue has the letter alone.
    AddKeys(Need(results, "RetryButton"), "r", false, "x");
    AddKeys(Need(results, "ContinueButton"), "c", false, "");
    // Only the results object is switched off here; `failed` keeps the state its layout gave it.
    results->SetActive(false);
    aController.resultsPanel = results;
    aController.resultsFailedPanel = failed;
}

}  // namespace

// Each panel goes through the same steps: build it under aRoot, look up and wire its children,
// switch it off, then store it in the controller's field. A missing child throws part way, leaving
// the fields of the later panels unset.
void BuildRacePanels(Engine& anEngine, Object* aRoot, game::InterfaceScript& aController) {
    Object* pause = Layout(anEngine, aRoot, "PausePanel");
    // Return, Space and a pad's A press the focused button (the interface's
    // focus); letters and pad buttons of their own press these directly.
    AddKeys(Need(pause, "Window/RetryButton"), "r", false, "x");
    AddKeys(Need(pause, "Window/QuitButton"), "q", false, "b");
    pause->SetActive(false);
    aController.pausePanel = pause;

    Object* confirm = Layout(anEngine, aRoot, "ConfirmationPanel");
    // Yes has no controller button of its own, whereas No can be pressed directly with "b".
    AddKeys(Need(confirm, "Window/YesButton"), "y", false, "");
    AddKeys(Need(confirm, "Window/NoButton"), "n", false, "b");
    confirm->SetActive(false);
    aController.ConfirmationPanel = confirm;

    Object* options = Layout(anEngine, aRoot, "OptionsPanel");
    auto* strip = options->AddComponent<game::OptionsPanel>();
    // These are looked up as sprites rather than plain objects, so a child that exists but carries
    // no UiSprite also throws. The strip itself only has to be a UiWidget.
    strip->AchievementsButton = NeedComponent<UiSprite>(options, "AchievementsButton");
    strip->AudioToggleButton = NeedComponent<UiSprite>(options, "AudioToggleButton");
    strip->FullscreenToggleButton = NeedComponent<UiSprite>(options, "FullscreenToggleButton");
    strip->HelpButton = NeedComponent<UiSprite>(options, "HelpButton");
    strip->LeaderboardsButton = NeedComponent<UiSprite>(options, "LeaderboardsButton");
    strip->QualityToggleButton = NeedComponent<UiSprite>(options, "QualityToggleButton");
    strip->strip = NeedComponent<UiWidget>(options, "Strip");
    options->SetActive(false);
    aController.optionsPanel = options;

    BuildResults(anEngine, aRoot, aController);
}

}  // namespace wk::content
