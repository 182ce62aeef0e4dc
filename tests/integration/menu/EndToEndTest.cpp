// The whole game from the title through a race to the results and back to
// the track list, driven only by input events: the keyboard for one
// player, the mouse for two. The human karts drive themselves once the
// race is on (the autopilot), one lap long.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRoot.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/karts/KartPlayer.h"
#include "game/race/LevelScript.h"
#include "game/ui/InterfaceScript.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

class EndToEnd : public wk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::string error;
        ASSERT_TRUE(BootToMenu(&error)) << error;
        input = engine->Get<Input>();
        ASSERT_NE(input, nullptr);
        GameData::raceLaps = 1;
    }
    void TearDown() override {
        KartPlayer::driveItself = false;
        GameFixture::TearDown();
    }
    InterfaceScript* Ui() const { return Scripts::interfaceScript.get(); }
    bool Shown(Ref<Object> InterfaceScript::*aPanel) const {
        InterfaceScript* ui = Ui();
        return ui && (ui->*aPanel) && (ui->*aPanel)->activeInHierarchy();
    }
    // Waits until the panel shows (up to `seconds` of game time).
    bool WaitFor(Ref<Object> InterfaceScript::*aPanel, float seconds = 20) {
        return RunUntil([&] { return Shown(aPanel); }, int(seconds * 60));
    }
    void Key(const char* aKey) {
        input->SetKey(aKey, true);
        RunFrames(2);
        input->SetKey(aKey, false);
        RunFrames(4);
    }
    UiFocus* Focus() const { return Ui() ? Ui()->object().GetComponent<UiFocus>() : nullptr; }
    std::string Focused() const {
        UiFocus* f = Focus();
        return f && f->focused() ? f->focused()->object().name : "";
    }
    // Arrow keys until the focus rests on `aButton`; then Enter.
    void ChooseByKeys(const std::string& aButton) {
        for (const char* way : {"left", "up", "right", "down"})
            for (int i = 0; i < 6 && Focused() != aButton; ++i) Key(way);
        for (int i = 0; i < 6 && Focused() != aButton; ++i) Key("right");
        ASSERT_EQ(Focused(), aButton);
        Key("return");
    }
    // A mouse click in the middle of the shown button named `aButton`;
    // returns where it clicked.
    Vec2 Click(const std::string& aButton) {
        UiFocus* f = Focus();
        if (!f) return {};
        for (const UiFocus::Candidate& c : f->Candidates())
            if (c.button->object().name == aButton) {
                const Vec2 at = Ui()->object().GetComponent<UiRoot>()->pointerMapping().CanvasToScreen(c.centre);
                ClickAt(at);
                return at;
            }
        ADD_FAILURE() << aButton << " is not a shown, pressable button";
        return {};
    }
    void ClickAt(Vec2 at) {
        input->SetMousePosition(at);
        RunFrames(2);
        input->SetMouseButton(0, true);
        RunFrames(2);
        input->SetMouseButton(0, false);
        RunFrames(4);
    }
    // From the loading screen until the race is on.
    void LoadTheRace() {
        ASSERT_TRUE(WaitFor(&InterfaceScript::loaderPanel, 5)) << "the loading screen";
        ASSERT_TRUE(RunUntil([&] { return Scripts::levelScript && Scripts::levelScript->levelLoaded; }, 60 * 30));
        KartPlayer::driveItself = true;
    }
    void DriveToTheResults() {
        ASSERT_TRUE(RunUntil([&] { return Shown(&InterfaceScript::resultsPanel) || Shown(&InterfaceScript::resultsFailedPanel); },
                             60 * 240))
            << "the results";
    }
    void RaceToTheResults() {
        LoadTheRace();
        DriveToTheResults();
    }
    std::string StoredSave() const {
        std::ifstream in(storeFolder + "/prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Input* input = nullptr;
};

TEST_F(EndToEnd, OnePlayerByKeyboardFromTheTitleToTheResultsAndBackToTheTracks) {
    ASSERT_TRUE(WaitFor(&InterfaceScript::menuPanel));
    RunFrames(60 * 6);  // the title sequence has brought the options strip
    // Each panel opens on its main button, which Return presses.
    EXPECT_EQ(Focused(), "PlayButton");
    Key("return");
    ASSERT_TRUE(WaitFor(&InterfaceScript::tracksPanel, 2));
    EXPECT_EQ(Focused(), "WesternTrack1Button");
    // A locked track takes no focus, so no key reaches it.
    ChooseByKeys("CityTrack1Button");
    ASSERT_TRUE(WaitFor(&InterfaceScript::carsPanel, 2));
    EXPECT_EQ(Data::track, "CityTrack1");
    EXPECT_EQ(Focused(), "Kart" + Data::kartPlayerOne + "Button");
    ChooseByKeys("KartCrocButton");
    EXPECT_EQ(Data::kartPlayerOne, "Croc");
    LoadTheRace();
    ASSERT_TRUE(RunUntil([] { return Scripts::levelScript->levelState == LevelScript::gameState::RACE; }, 60 * 60));
    Key("escape");
    ASSERT_TRUE(Shown(&InterfaceScript::pausePanel));
    EXPECT_EQ(Focused(), "ResumeButton");
    Key("q");
    ASSERT_TRUE(Shown(&InterfaceScript::ConfirmationPanel));
    EXPECT_EQ(Focused(), "NoButton");
    Key("return");
    ASSERT_TRUE(Shown(&InterfaceScript::pausePanel));
    EXPECT_EQ(Focused(), "ResumeButton");
    Key("return");
    EXPECT_FALSE(Shown(&InterfaceScript::pausePanel));
    EXPECT_FALSE(Data::pause);
    DriveToTheResults();
    RunFrames(60);
    EXPECT_EQ(Focused(), "ContinueButton");
    Key("return");
    ASSERT_TRUE(RunUntil([&] { return Data::scene == "Menu" && Shown(&InterfaceScript::tracksPanel); }, 60 * 10))
        << "back on the track list";
    EXPECT_FALSE(Shown(&InterfaceScript::menuPanel));
    // What the race opened shows as new.
    for (const std::string& track : GameData::newTracks) {
        Object* badge = Ui()->tracksPanel->FindChild("Grid/" + track + "Button/NewIcon");
        ASSERT_NE(badge, nullptr) << track;
        EXPECT_TRUE(badge->activeSelf()) << track;
    }
    const int best = (*GameData::trackFinishPositions)["CityTrack1"]->i();
    EXPECT_LE(best, 8);
    EXPECT_NE(StoredSave().find("#CityTrack1:" + std::to_string(best)), std::string::npos)
        << "the finishing position is in the stored progress";
}

TEST_F(EndToEnd, TwoPlayersByMouseRaceOnASplitScreenToTheResults) {
    ASSERT_TRUE(WaitFor(&InterfaceScript::menuPanel));
    RunFrames(90);
    Click("MultiPlayerButton");
    ASSERT_TRUE(WaitFor(&InterfaceScript::tracksPanel, 2));
    EXPECT_TRUE(GameData::splitScreen);
    Click("WesternTrack1Button");
    ASSERT_TRUE(WaitFor(&InterfaceScript::carsPanel, 2));
    const Vec2 pig = Click("KartPigButton");
    ClickAt(pig);  // taken: the second player cannot have it again
    EXPECT_EQ(Data::kartPlayerTwo, "Croc") << "unchanged from the stored choice";
    Click("KartCrocButton");
    EXPECT_EQ(Data::kartPlayerOne, "Pig");
    EXPECT_EQ(Data::kartPlayerTwo, "Croc");
    RaceToTheResults();
}

}  // namespace
}  // namespace wk::game
