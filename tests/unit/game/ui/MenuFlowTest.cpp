// The menu's panels on the scene's own "Interface" tree: the title's
// timings, the selection panels' dressing, the selection rules and the
// back buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ui/RaceInterface.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Scripts.h"
#include "game/data/StartUpAudio.h"
#include "game/karts/KartData.h"
#include "game/ui/CarsPanel.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/TracksPanel.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

// Builds the interface tree for the menu, with each test choosing when. Unlocks, drivers and the
// like are static values that panels read when they are built or opened, so a test sets them
// first, calls Build, and then presses buttons through OnButton or switches panels on and runs
// frames. Several tests build once per case and destroy the root at the end of each pass; root and
// ui are then stale until the next Build replaces them.
class MenuFlowTest : public wk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Data::Init(content::ReadAsset("Globals.txt"), content::ReadAsset("SharedData.txt"));
        Data::scene = "Menu";
        CreateGameAudioObject(*engine);
    }
    void Build() {
        root = content::BuildSceneInterface(*engine);
        ui = root->GetComponent<InterfaceScript>();
        engine->FlushPending();
    }
    // An unset reference counts as not shown, so panels can be checked without testing them first.
    bool Shown(const Ref<Object>& o) const { return o && o->activeInHierarchy(); }
    // Also false for a path that does not exist.
    bool Shown(Object* aParent, const std::string& aPath) const {
        Object* o = aParent->FindChild(aPath);
        return o && o->activeInHierarchy();
    }
    std::string SpriteOf(Object* o) const { return o->GetComponent<UiSprite>()->spriteName(); }

    Object* root = nullptr;
    InterfaceScript* ui = nullptr;
};

// Each pass builds a new tree, because the title's sequence plays from the start of the scene and
// the choice of button group is set beforehand.
TEST_F(MenuFlowTest, TheTitleBringsTheOptionsStripAfterItsSequenceWithOneButtonGroup) {
    for (bool two : {false, true}) {
        GameData::enableTwoPlayerButton = two;
        Build();
        // Put in place before the first frame, so that the title's sequence finds it. As a child
        // of the root it is destroyed along with the tree.
        ui->optionsPanel = engine->CreateObject("OptionsPanel", root);
        Object* menu = ui->menuPanel.get();
        RunFrames(2);
        // The sequence began in the last frame.
        const double start = Now() - kFrame;
        // Runs to a time counted from the start of the sequence, so the steps below do not add up
        // their rounding errors.
        auto runTo = [&](double t) { RunUntil([&] { return Now() >= start + t; }); };
        ASSERT_TRUE(Shown(ui->menuPanel));
        EXPECT_FALSE(Shown(ui->optionsPanel));
        EXPECT_TRUE(Shown(menu, "Background"));
        EXPECT_EQ(Shown(menu, "MenuButtons/SinglePlayer"), !two);
        EXPECT_EQ(Shown(menu, "MenuButtons/MultiPlayer"), two);
        // The checks come in pairs around each change: the black goes between 0.95 and 1.1 s, the
        // options strip arrives between 5.5 and 5.65 s.
        runTo(0.95);
        EXPECT_TRUE(Shown(menu, "Background"));
        runTo(1.1);  // the fade has begun, the black is gone
        EXPECT_FALSE(Shown(menu, "Background"));
        runTo(5.5);
        EXPECT_FALSE(Shown(ui->optionsPanel));
        runTo(5.65);  // 5.55 s and a frame
        EXPECT_TRUE(Shown(ui->optionsPanel));
        engine->DestroyImmediate(root);
    }
}

// The badge object carries either the cup or the new sign. New wins over a cup, as in the row with
// best 2, a best place of 9 earns no cup, and a locked track shows the lock alone even with a
// first place. The stopwatch depends on the record and not on the badge.
TEST_F(MenuFlowTest, TrackButtonsShowLocksCupsBadgesAndStopwatches) {
    const struct {
        const char* track;
        bool unlocked, isNew, record;
        int best;
        bool pressable, lock, badge;
        const char* badgeSprite;
        bool stopwatch;
    } cases[] = {
        {"WesternTrack2", false, false, false, 1, false, true, false, "", false},
        {"CityTrack1", true, false, false, 9, true, false, false, "", false},
        {"CityTrack1", true, false, false, 1, true, false, true, "CupGoldSmall", false},
        {"CityTrack1", true, false, false, 2, true, false, true, "CupSilverSmall", false},
        {"CityTrack1", true, false, true, 3, true, false, true, "CupBronzeSmall", true},
        {"CityTrack1", true, true, false, 2, true, false, true, "NewIcon", false},
        {"CityTrack1", true, true, true, 9, true, false, true, "NewIcon", true},
    };
    Build();
    // A fresh dictionary, so no finish positions from elsewhere reach the cases.
    GameData::trackFinishPositions = std::make_shared<Dict>();
    // The CityTrack1 rows share one button, so dressing it must also take away what the row before
    // left: the stopwatch of the bronze row has to be off again in the next.
    Object* button = ui->tracksPanel->FindChild("Grid/CityTrack1Button");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.track) + " best " + std::to_string(c.best));
        Object* b = c.track == std::string("CityTrack1") ? button : ui->tracksPanel->FindChild("Grid/" + std::string(c.track) + "Button");
        // The lists hold the row's track or nothing, so each flag is tested apart from other
        // tracks.
        GameData::unlockedTracks = c.unlocked ? std::vector<std::string>{c.track} : std::vector<std::string>{};
        GameData::newTracks = c.isNew ? std::vector<std::string>{c.track} : std::vector<std::string>{};
        GameData::setTrackRecords = c.record ? std::vector<std::string>{c.track} : std::vector<std::string>{};
        GameData::trackFinishPositions->Set(c.track, DicEntry::Make(c.best));
        TracksPanel::DressButton(*b, 2);
        EXPECT_EQ(b->GetComponent<UiCollider>()->enabled(), c.pressable);
        EXPECT_EQ(b->FindChild("LockedIcon")->activeSelf(), c.lock);
        EXPECT_EQ(b->FindChild("NewIcon")->activeSelf(), c.badge);
        if (c.badge) {
            EXPECT_EQ(SpriteOf(b->FindChild("NewIcon")), c.badgeSprite);
        }
        EXPECT_EQ(b->FindChild("StopwatchIcon")->activeSelf(), c.stopwatch);
    }
}

TEST_F(MenuFlowTest, DriverButtonsShowSilhouettesAndStarsWhenLockedAndTheStarsLabelAlways) {
    // Parrot is left out and so is locked, while Baboon is both unlocked and new. The two buttons
    // show the opposite states side by side.
    GameData::unlockedCharacters = {"Rhino", "Croc", "Pig", "Cat", "Dog", "Flamingo", "GuineaPig", "Baboon"};
    GameData::newCharacters = {"Baboon"};
    GameData::stars = 73;
    Build();
    ui->carsPanel->SetActive(true);
    RunFrames(1);
    Object* parrot = ui->carsPanel->FindChild("Grid/KartParrotButton");
    Object* baboon = ui->carsPanel->FindChild("Grid/KartBaboonButton");
    EXPECT_FALSE(parrot->GetComponent<UiCollider>()->enabled());
    // A red part of 0 stands for the blackened silhouette, and 1 on Baboon's sprite for the normal
    // picture.
    EXPECT_EQ(parrot->FindChild("CharacterSprite")->GetComponent<UiSprite>()->color.r, 0);
    // The expected number is read from the shared data, so changing the price there does not break
    // the test.
    EXPECT_EQ(parrot->FindChild("LockedIcon/UnlockStarsLabel")->GetComponent<UiLabel>()->text(),
              std::to_string(SharedEntry({"CharacterUnlockStars", "Parrot"}).i()));
    EXPECT_FALSE(parrot->FindChild("CarName")->activeSelf());
    EXPECT_TRUE(baboon->GetComponent<UiCollider>()->enabled());
    EXPECT_TRUE(baboon->FindChild("NewIcon")->activeSelf());
    EXPECT_TRUE(baboon->FindChild("CarName")->activeSelf());
    EXPECT_EQ(baboon->FindChild("CharacterSprite")->GetComponent<UiSprite>()->color.r, 1);
    EXPECT_EQ(ui->carsPanel->FindChild("Stars/CollectedStars")->GetComponent<UiLabel>()->text(), "73");
    // The driver's name is what remains between "Kart" and "Button".
    EXPECT_EQ(CarsPanel::CharacterOf("KartGuineaPigButton"), "GuineaPig");
}

// In the first case FarmTrack3 is unlocked ahead of CityTrack1 in the list, yet CityTrack1 gets
// the focus: the order of the buttons decides, not the order of unlocking. A current driver who is
// open keeps the focus, a locked one gives way to the first open button.
TEST_F(MenuFlowTest, TheSelectionPanelsOpenOnTheFirstOpenTrackAndOnTheCurrentOrFirstOpenDriver) {
    const struct {
        std::vector<std::string> tracks, drivers;
        const char* current;
        const char* track;
        const char* driver;
    } cases[] = {
        {{"FarmTrack3", "CityTrack1"}, {"Rhino", "Croc", "Pig"}, "Pig", "CityTrack1Button", "KartPigButton"},
        {{"JurassicTrack4"}, {"Croc", "Pig"}, "Parrot", "JurassicTrack4Button", "KartCrocButton"},  // the current one is locked
    };
    // Collects the names of all buttons marked to take the focus first. Comparing the whole list
    // with one name also proves that no second button is marked.
    auto mains = [](const auto& aButtons) {
        std::vector<std::string> names;
        for (const Ref<Object>& b : aButtons)
            if (b->template GetComponent<UiButton>()->focusFirst) names.push_back(b->name);
        return names;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        GameData::unlockedTracks = c.tracks;
        GameData::unlockedCharacters = c.drivers;
        Data::kartPlayerOne = c.current;
        Build();
        ui->tracksPanel->SetActive(true);
        ui->carsPanel->SetActive(true);
        // The panels choose their button when they come up, so a frame runs before the marks are
        // read.
        RunFrames(1);
        EXPECT_EQ(mains(ui->tracksPanel->GetComponent<TracksPanel>()->TrackButton), std::vector<std::string>{c.track});
        EXPECT_EQ(mains(ui->carsPanel->GetComponent<CarsPanel>()->CarButton), std::vector<std::string>{c.driver});
        engine->DestroyImmediate(root);
    }
}

// "TracksBackButton" looks much like the name of a track's button, so the back press must leave
// the chosen track as it was and lead to the menu instead of the drivers.
TEST_F(MenuFlowTest, ATrackNameWithBackRunsOnlyItsOwnEntry) {
    Build();
    Data::track = "CityTrack1";
    ui->tracksPanel->SetActive(true);
    ui->OnButton("TracksBackButton");
    EXPECT_EQ(Data::track, "CityTrack1");
    EXPECT_TRUE(Shown(ui->menuPanel));
    EXPECT_FALSE(Shown(ui->carsPanel));

    GameData::newTracks = {"WesternTrack1"};
    GameData::trackRecords = std::make_shared<Dict>();
    // The stored record becomes the time to beat once its track is chosen, so 105 here must turn
    // up in GameData::timeToBeat below.
    GameData::trackRecords->Set("WesternTrack1", DicEntry::Make(105.0f));
    ui->OnButton("PlayButton");
    RunFrames(30);
    ui->OnButton("WesternTrack1Button");
    EXPECT_EQ(Data::track, "WesternTrack1");
    EXPECT_FLOAT_EQ(GameData::timeToBeat, 105.0f);
    // Choosing a new track takes it off the list of new ones.
    EXPECT_TRUE(GameData::newTracks.empty());
    EXPECT_TRUE(Shown(ui->carsPanel));
    EXPECT_FALSE(Shown(ui->tracksPanel));
}

// When both players pick the same driver, the second gets Pig for Rhino and Rhino for Pig. Other
// drivers may be taken twice, as with Croc, and two different picks are left alone.
TEST_F(MenuFlowTest, SplitScreenGivesTheSecondPlayerTheOtherOfRhinoAndPigOnlyForThoseTwo) {
    const struct {
        const char* first;
        const char* second;
        const char* expected;
    } cases[] = {{"Rhino", "Rhino", "Pig"}, {"Pig", "Pig", "Rhino"}, {"Croc", "Croc", "Croc"}, {"Rhino", "Croc", "Croc"}};
    for (const auto& c : cases) {
        Build();
        GameData::splitScreen = true;
        // The first press sets player one and the second player two. No frame runs between them,
        // so the order of the calls alone tells the players apart.
        ui->OnButton(ui->carsPanel->FindChild(std::string("Grid/Kart") + c.first + "Button"));
        ui->OnButton(ui->carsPanel->FindChild(std::string("Grid/Kart") + c.second + "Button"));
        EXPECT_EQ(Data::kartPlayerOne, c.first);
        EXPECT_EQ(Data::kartPlayerTwo, c.expected) << c.first << " then " << c.second;
        // The mark belongs to the button that was pressed, even where the driver was swapped: with
        // Rhino picked twice it is on Rhino while player two drives Pig.
        Object* mark = ui->carsPanel->FindChild(std::string("Grid/Kart") + c.second + "Button/SelectedPlayerSprite");
        EXPECT_EQ(SpriteOf(mark), "P2Big");
        // After the second choice no driver can be pressed any more, so a late press cannot change
        // the pair.
        for (const Ref<Object>& b : ui->carsPanel->GetComponent<CarsPanel>()->CarButton)
            EXPECT_FALSE(b->GetComponent<UiCollider>()->enabled()) << b->name;
        engine->DestroyImmediate(root);
    }
}

TEST_F(MenuFlowTest, BackButtonsReturnToTheMenuInTheMenuAndToThePauseMenuInTheRace) {
    // With this set, the help button leads to the two-player help, which is the panel the table
    // below expects.
    GameData::enableTwoPlayerButton = true;
    for (const char* scene : {"Menu", "Level"}) {
        Data::scene = scene;
        Build();
        // The pause panel is a bare object here and starts hidden, like the menu, so whichever is
        // visible after a back press was opened by that press.
        ui->pausePanel = engine->CreateObject("PausePanel", root);
        ui->pausePanel->SetActive(false);
        ui->menuPanel->SetActive(false);
        // The table holds the addresses of the panel references in ui, so it is made anew for each
        // tree.
        for (auto [open, back, panel] : {std::tuple{"AchievementsButton", "AchievementsBackButton", &ui->achievementsPanel},
                                         std::tuple{"HelpButton", "HelpBackButton", &ui->helpTwoPlayerPanel},
                                         std::tuple{"SettingsButton", "SettingsBackButton", &ui->settingsPanel}}) {
            SCOPED_TRACE(std::string(scene) + " " + back);
            ui->OnButton(open);
            EXPECT_TRUE(Shown(*panel));
            ui->OnButton(back);
            EXPECT_FALSE(Shown(*panel));
            EXPECT_EQ(Shown(ui->menuPanel), scene == std::string("Menu"));
            EXPECT_EQ(Shown(ui->pausePanel), scene == std::string("Level"));
            // Hides both again for the next row, which would otherwise find the panel still open
            // from this one.
            ui->menuPanel->SetActive(false);
            ui->pausePanel->SetActive(false);
        }
        engine->DestroyImmediate(root);
    }
}

TEST_F(MenuFlowTest, AStoredTrackOrDriverThatDoesNotExistIsReplacedWithALogLine) {
    Data::track = "AtlantisTrack9";
    Data::kartPlayerOne = "Unicorn";
    // The unknown track is also in the unlocked list, which is checked separately from the current
    // track and has its own log line.
    GameData::unlockedTracks = {"CityTrack1", "AtlantisTrack9"};
    // Must exist before Build, so that lines written while the tree is set up are caught too.
    LogCapture log;
    Build();
    RunFrames(2);
    EXPECT_EQ(Data::track, "CityTrack1");
    EXPECT_EQ(Data::kartPlayerOne, "Rhino");
    EXPECT_TRUE(log.Contains("The stored track AtlantisTrack9 does not exist"));
    EXPECT_TRUE(log.Contains("names a track that does not exist: AtlantisTrack9"));
    // Bad stored names must not keep the menu from opening.
    EXPECT_TRUE(Shown(ui->menuPanel));
}

TEST_F(MenuFlowTest, PressesWaitOnlyForFadesThatLeaveThePanel) {
    Build();
    RunFrames(2);
    // The menu is hidden and the tracks panel open, so a back press that got through would show at
    // once as a visible menu.
    ui->menuPanel->SetActive(false);
    ui->tracksPanel->SetActive(true);
    // The title's fade in (held, then removed) never blocks a press.
    GenericFunctionsScript::Fade("FromBlackToMenu");
    RunFrames(2);
    EXPECT_FALSE(ui->PressesBlocked());
    // The fade to the loading screen does, until it has called back.
    GenericFunctionsScript::Fade("FromZeroToBlackLoadTrack");
    RunFrames(2);
    EXPECT_TRUE(ui->PressesBlocked());
    // While the fade runs the press is dropped, and the menu stays hidden.
    ui->OnButton("TracksBackButton");
    EXPECT_FALSE(Shown(ui->menuPanel));
    // Two seconds are enough for the fade to finish and call back, which lifts the block without
    // any further press.
    RunFrames(60 * 2);
    EXPECT_FALSE(ui->PressesBlocked());
}

}  // namespace
}  // namespace wk::game
