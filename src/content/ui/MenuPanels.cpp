// The menu's panels of "Interface", each from its layout in assets/ui:
// the title, the track and driver selection, the loading screen, help,
// about, settings, the medals overview, the overlay and the trophies.
// All start hidden but the loading screen of a race scene, which stays
// until the level has loaded.
#include <array>
#include <stdexcept>
#include <string>

#include "content/GameContent.h"
#include "content/ui/InterfacePanels.h"
#include "content/ui/MenuBackdrop.h"
#include "content/ui/PanelLayout.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiTexture.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/portal/BrandingButtonJovarra.h"
#include "game/portal/OpenURL.h"
#include "game/ui/CarsPanel.h"
#include "game/ui/CoverScreen.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/MenuHelpers.h"
#include "game/ui/MedalsOverviewPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/ResizePanels.h"
#include "game/ui/Settings.h"
#include "game/ui/TracksPanel.h"
#include "game/ui/UiLayout.h"

namespace wk::content {

namespace {

// The layout assets/ui/<aName>.txt (its set aSet, else the one named like
// the file), hidden until the controller shows it.
Object* HiddenLayout(Engine& e, Object* aRoot, const char* aName, const char* aSet = "") {
    Object* panel = game::UiLayout::BuildFile(e, AssetsDir() + "/ui/" + aName + ".txt", aRoot, aSet);
    panel->SetActive(false);
    return panel;
}

// A full-screen backdrop: the painted menu landscape, always covering the window.
void Backdrop(Object* aPanel, const std::string& aPath) {
    Object* o = Need(aPanel, aPath);
    if (auto* t = o->GetComponent<UiTexture>()) t->mainTexture = MenuBackdropTexture();
    o->AddComponent<game::CoverScreen>();
}

// A selection panel on its backdrop, its behaviour holding the buttons
// under "Grid" in their order, one per slot, and its back button.
template <class Panel, size_t N>
Panel* SelectionPanel(Engine& e, Object* aRoot, const char* aName, std::array<Ref<Object>, N> Panel::*aSlots,
                      const char* aBackButton) {
    Object* o = HiddenLayout(e, aRoot, aName);
    Backdrop(o, "Backdrop");
    auto* panel = o->AddComponent<Panel>();
    const auto& buttons = Need(o, "Grid")->transform().Children();
    if (buttons.size() != N)
        throw std::runtime_error("interface layout " + o->name + " needs " + std::to_string(N) + " buttons under Grid, not " +
                                 std::to_string(buttons.size()));
    for (size_t i = 0; i < N; ++i) (panel->*aSlots)[i] = &buttons[i]->object();
    Need(o, aBackButton);
    return panel;
}

// With the options strip below the menu (it has the medals and help), the
// menu keeps only its settings and about buttons, beside the big ones.
void FitRowToTheStrip(Engine& e, Object* aMenu, Object* aStrip) {
    if (!aStrip || !aStrip->FindChild("AchievementsButton") || !aStrip->FindChild("HelpButton")) return;
    Object* row = Need(aMenu, "MenuButtons/Row");
    for (const char* twin : {"AchievementsButton", "HelpButton"}) e.DestroyImmediate(Need(row, twin));
    row->transform().localPosition = {0, 0, 0};
    Need(row, "SettingsButton")->transform().localPosition = {-470, 0, 0};
    Need(row, "AboutButton")->transform().localPosition = {470, 0, 0};
}

Object* BuildTitle(Engine& e, Object* aRoot, Object* aStrip) {
    Object* menu = HiddenLayout(e, aRoot, "MenuPanel");
    Backdrop(menu, "MainMenuBackgroundTexture");
    Need(menu, "Background")->AddComponent<game::CoverScreen>();
    auto* title = menu->AddComponent<game::MenuPanel>();
    title->background = Need(menu, "Background");
    title->brandingBadge = Need(menu, "BrandingBadge");
    title->brandingButton = Need(menu, "BrandingButton");
    title->mainMenuBackgroundTexture = Need(menu, "MainMenuBackgroundTexture");
    title->menuButtons = Need(menu, "MenuButtons");
    // One player is the title's main button in either group.
    for (const char* play : {"MenuButtons/SinglePlayer/PlayButton", "MenuButtons/MultiPlayer/PlayButton"})
        if (auto* b = Need(menu, play)->GetComponent<UiButton>()) b->focusFirst = true;
    Need(menu, "MenuButtons/MultiPlayer/MultiPlayerButton");
    Need(menu, "Logo");
    FitRowToTheStrip(e, menu, aStrip);
    Need(menu, "SmallPrint");
    Need(menu, "Mask");
    Need(menu, "BrandingButton")->AddComponent<game::BrandingButtonJovarra>();
    return menu;
}

Object* BuildTracks(Engine& e, Object* aRoot) {
    auto* panel = SelectionPanel(e, aRoot, "TracksPanel", &game::TracksPanel::TrackButton, "TracksBackButton");
    for (const Ref<Object>& button : panel->TrackButton) {
        const std::string track = button->name.substr(0, button->name.size() - 6);
        game::menu::SetTexture(Need(button.get(), "Picture"),
                               game::Loader::LoadTexture("Shared", "TrackImages/" + track + "_Texture"));
    }
    return &panel->object();
}

Object* BuildCars(Engine& e, Object* aRoot) {
    auto* panel = SelectionPanel(e, aRoot, "CarsPanel", &game::CarsPanel::CarButton, "CarsBackButton");
    panel->CollectedStars = Need(&panel->object(), "Stars/CollectedStars");
    return &panel->object();
}

Object* BuildLoader(Engine& e, Object* aRoot) {
    Object* loader = HiddenLayout(e, aRoot, "LoaderPanel");
    Backdrop(loader, "Backdrop");
    Need(loader, "TrackImageTexture");
    Need(loader, "LoadingBar/LoadingBarFill");
    if (game::Data::scene != "Menu") game::menu::DressLoadingScreen(loader);
    return loader;
}

Object* BuildSettings(Engine& e, Object* aRoot) {
    Object* panel = HiddenLayout(e, aRoot, "SettingsPanel");
    Backdrop(panel, "Backdrop");
    auto* s = panel->AddComponent<game::Settings>();
    s->music = Need(panel, "Music");
    s->musicVolume = Need(panel, "MusicVolume");
    s->sound = Need(panel, "Sound");
    s->soundVolume = Need(panel, "SoundVolume");
    s->fullscreen = Need(panel, "Fullscreen");
    s->fullscreenResolution = Need(panel, "FullscreenResolution");
    s->effectsQuality = Need(panel, "EffectsQuality");
    s->invertMouse = Need(panel, "InvertMouse");
    s->mouseSensitivity = Need(panel, "MouseSensitivity");
    s->camera = Need(panel, "Camera");
    s->language = Need(panel, "Language");
    Need(panel, "SettingsBackButton");
    return panel;
}

Object* BuildMedals(Engine& e, Object* aRoot) {
    Object* panel = HiddenLayout(e, aRoot, "AchievementsPanel");
    Backdrop(panel, "Backdrop");
    panel->AddComponent<game::MedalsOverviewPanel>()->trophiesOverview = Need(panel, "TrophiesOverview");
    Need(panel, "AchievementsBackButton");
    return panel;
}

// A panel with a backdrop and nothing more to wire.
Object* BuildPlain(Engine& e, Object* aRoot, const char* aName, const char* aSet = "") {
    Object* panel = HiddenLayout(e, aRoot, aName, aSet);
    Backdrop(panel, "Backdrop");
    return panel;
}

}  // namespace

void BuildMenuPanels(Engine& anEngine, Object* aRoot, game::InterfaceScript& aController) {
    // The keys drive the kart in a race: its controls take no focus.
    for (Object* driving : {aController.interfacePanel.get(), aController.cinematicPanel.get()})
        if (driving)
            for (UiButton* b : driving->GetComponentsInChildren<UiButton>(true)) b->focusable = false;
    aRoot->AddComponent<UiFocus>()->ringSprite = "Selector";
    // The canvas fits every panel to the window already: no panel needs a
    // width scale of its own, so the list stays empty.
    aRoot->AddComponent<game::ResizePanels>();
    aController.menuPanel = BuildTitle(anEngine, aRoot, aController.optionsPanel.get());
    aController.tracksPanel = BuildTracks(anEngine, aRoot);
    aController.carsPanel = BuildCars(anEngine, aRoot);
    aController.loaderPanel = BuildLoader(anEngine, aRoot);
    aController.helpPanel = BuildPlain(anEngine, aRoot, "HelpPanel", "HelpPanel");
    aController.helpTwoPlayerPanel = BuildPlain(anEngine, aRoot, "HelpPanel", "HelpTwoPlayerPanel");
    aController.aboutPanel = BuildPlain(anEngine, aRoot, "AboutPanel");
    Object* about = aController.aboutPanel.get();
    Need(about, "AboutBackButton");
    Need(about, "BrandingButton")->AddComponent<game::BrandingButtonJovarra>();
    Need(about, "WebLink")->AddComponent<game::OpenURL>();
    game::menu::SetText(Need(about, "Version"), game::Data::versionNumber);
    aController.settingsPanel = BuildSettings(anEngine, aRoot);
    aController.achievementsPanel = BuildMedals(anEngine, aRoot);
    aController.overlayPanel = HiddenLayout(anEngine, aRoot, "OverlayPanel");
    Need(aController.overlayPanel.get(), "Window/OverlayButton");
    // The dim takes the clicks meant for what lies under it.
    Need(aController.overlayPanel.get(), "Dim")->AddComponent<UiCollider>();
    aController.trophiesPanel = HiddenLayout(anEngine, aRoot, "TrophiesPanel");
    aController.trophies = Need(aController.trophiesPanel.get(), "Trophies");
    // A race scene opens on its loading screen.
    aController.loaderPanel->SetActive(game::Data::scene != "Menu");
}

}  // namespace wk::content
