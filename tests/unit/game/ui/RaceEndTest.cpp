// The end of a race as the game plays it, on a real track loaded the way
// the menu loads one: the banners and their timing, the results, pausing
// and resuming, quitting through the question, retrying.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/audio/GlobalAudio.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraScript.h"
#include "game/data/MenuScript.h"
#include "game/karts/KartController.h"
#include "game/karts/KartData.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"
#include "support/GameFixture.h"

namespace wk::test {
namespace {

using game::GameData;
using game::LevelScript;
using State = LevelScript::gameState;

// Plays whole races on the booted game and ends, pauses, quits or retries them through the calls
// and button names the interface uses. StartRace brings the game to a running race, PlayerEnds
// writes a finishing order straight into the karts and the shared race data, and the tests then
// let frames pass and look at panels, sounds, state and log. The accessors read the static script
// references afresh on each call, since every scene load replaces the objects behind them.
class RaceEnd : public GameFixture {
protected:
    // A race on CityTrack1 from the menu's way in, its intro skipped, run
    // until it has started.
    void StartRace(bool aSplit = false) {
        std::string error;
        // A test may start several races, but the game boots just once, and later calls go
        // straight to loading the level.
        if (!pBooted) {
            ASSERT_TRUE(BootToMenu(&error)) << error;
            pBooted = true;
        }
        game::Data::scene = "Level";
        game::Data::track = "CityTrack1";
        game::Data::kartPlayerOne = "Rhino";
        game::Data::kartPlayerTwo = "Parrot";
        GameData::splitScreen = aSplit;
        // The tests' finish of 97.5 s lies under this, so it counts as a new record.
        GameData::timeToBeat = 100;
        engine->scenes().LoadScene("Loading");
        RunFrames(2);  // the race before is gone
        ASSERT_TRUE(RunUntil([&] { return level() && level()->levelLoaded; }, 60 * 30));
        // The interface has to exist before its skip button can be pressed.
        ASSERT_TRUE(RunUntil([&] { return ui() && hud(); }, 10));
        ui()->OnButton("SkipButton");
        ASSERT_TRUE(RunUntil([&] { return level()->levelState == State::RACE; }, 60 * 10));
    }
    static LevelScript* level() { return game::Scripts::levelScript.get(); }
    static game::InterfaceScript* ui() { return game::Scripts::interfaceScript.get(); }
    static game::InterfacePanel* hud() { return game::Scripts::interfacePanel.get(); }
    // Block 0 belongs to the single player; in split screen the players use blocks 1 and 2, the
    // same numbers as their playerID.
    static game::InterfacePanel::PlayerElements& Block(int aPlayer) {
        return hud()->playerElement[static_cast<size_t>(aPlayer)];
    }
    // A null reference counts as not shown, and an active object under an inactive parent does
    // too.
    static bool Shown(const Ref<Object>& anObject) { return anObject && anObject->activeInHierarchy(); }
    static bool ResultsShown() { return Shown(ui()->resultsPanel); }
    static game::GlobalAudio* Audio() { return game::Scripts::audioManager.get(); }
    // The expected volume comes from the game's own settings data, so tuning that data doesn't
    // break the tests.
    static float MusicVolume(const char* aSetting) { return game::SharedEntry({"Misc", aSetting}).f(); }
    // Runs game seconds (time scale 1).
    void RunSeconds(float aSeconds) { RunFrames(static_cast<int>(aSeconds * 60 + 0.5f)); }
    // The human in block aPlayer crosses the line in aPosition at aTime,
    // computer karts before it.
    static void PlayerEnds(int aPlayer, int aPosition, float aTime) {
        // Computer karts finish one second apart, starting nine seconds before the player. With
        // aTime 97.5 and aPosition 6 the five ahead get 88.5 to 92.5.
        float t = aTime - 10;
        for (const Ref<game::KartScript>& kart : game::TrackData::kartList) {
            game::KartController& c = *kart->controller;
            const bool human = !c.isAIController && c.playerID == aPlayer;
            // Karts other than this player stop finishing once aPosition - 1 entries are in the
            // list. Those already there count too: in split screen, with player 2 home first, a
            // fifth place for player 1 adds just three computer karts. A first place adds none, so
            // the other human stays in the race.
            if (!human && (c.isFinished || static_cast<int>(GameData::finishList.size()) >= aPosition - 1)) continue;
            c.isFinished = true;
            c.raceTime = human ? aTime : (t += 1);
            c.lapTime = 0;
            // The list is keyed by race time, so two karts with an equal time would share one
            // entry. The entry goes in before FinishPlace is asked for the place.
            GameData::finishList[c.raceTime] = &c;
            c.racePosition = game::KartController::FinishPlace(c);
        }
        // The player's place, time and finished flag are held here as well as in the kart's
        // controller, and both have to agree.
        GameData::PlayerData& p = GameData::playerData[static_cast<size_t>(aPlayer)];
        p.playerControllerRacePosition = aPosition;
        p.playerControllerRaceTime = aTime;
        p.playerControllerIsFinished = true;
    }
    bool pBooted = false;
};

// Each case starts its own race and ends it by FinishRace or FailRace. The silver cup in the
// banner follows from the second place.
TEST_F(RaceEnd, OnePlayerBannerForFiveSecondsThenTheResultsInTheTvView) {
    struct Case {
        const char* what;
        bool win;
        int position;
        const char* cup;  // of the banner, or none
        bool resultsSound;
    };
    const Case cases[] = {
        {"a win in 2nd", true, 2, "CupSilverBig", true},
        {"a loss in 6th", false, 6, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRace();
        PlayerEnds(0, c.position, 97.5f);
        // Capturing starts only now, so the loading and the race itself can't supply the expected
        // messages.
        LogCapture log;
        if (c.win) level()->FinishRace(0);
        else level()->FailRace(0);

        EXPECT_EQ(level()->levelState, State::FINISHED);
        EXPECT_FALSE(game::Data::pausingAllowed);
        EXPECT_TRUE(log.Contains(c.win ? "Victory!" : "Defeat!"));
        EXPECT_TRUE(log.Contains("Rallystage Time: 1:37.50")) << "the stage time is the player's race time";
        EXPECT_EQ(GameData::rallyStageTime, 97.5f);
        EXPECT_TRUE(log.Contains("UnlockCharactersAndTracks received with Track: CityTrack1"));
        ASSERT_NE(Audio()->GetSFX(c.win ? "Win" : "Lose"), nullptr) << "the jingle";
        auto& b = Block(0);
        EXPECT_EQ(Shown(b.finished), c.win);
        EXPECT_EQ(Shown(b.raceOver), !c.win);
        if (c.cup) {
            EXPECT_EQ(b.finished->FindChild("CupSprite")->GetComponent<UiSprite>()->spriteName(), c.cup);
        }
        // The readouts go while the banner is up, but the time box checked next is the exception.
        for (const Ref<Object>& readout : {b.lapParent, b.positionParent, b.itemsParent}) EXPECT_FALSE(Shown(readout));
        EXPECT_TRUE(Shown(b.TimeBG)) << "the race time stays under the banner";
        EXPECT_FALSE(Shown(hud()->controlButtons));

        // This is 294 frames, just short of the 300 that make five seconds. The 12 frames after it
        // reach 306 and so cross the limit.
        RunSeconds(4.9f);
        EXPECT_FALSE(ResultsShown()) << "the banner lasts five seconds";
        RunSeconds(0.2f);
        EXPECT_TRUE(ResultsShown());
        EXPECT_FALSE(Shown(ui()->interfacePanel));
        // The results sound goes with the win alone; after the loss the lookup must give null.
        EXPECT_EQ(Audio()->GetSFX("Results") != nullptr, c.resultsSound);
        auto* camera = game::CameraManager::GetActiveCamera()->GetComponent<game::CameraScript>();
        EXPECT_TRUE(camera->showResultsCamera);
        EXPECT_EQ(Shown(ui()->resultsFailedPanel), !c.win) << "the lost race's times in place of the cup";
    }
}

TEST_F(RaceEnd, ResultsListTheFinishersInOrderWithTheRecordAndTheUnlockNoticeOnce) {
    StartRace();
    PlayerEnds(0, 2, 97.5f);  // under the time to beat of 100
    // A computer kart crossing a hair before the player's time, a frame later:
    // the tie keeps it behind.
    game::KartController* tied = nullptr;
    // Takes the first kart that PlayerEnds left racing. With the player in 2nd place just one
    // computer kart has finished, so there are plenty to choose from.
    for (const Ref<game::KartScript>& kart : game::TrackData::kartList)
        if (!kart->controller->isFinished && !tied) tied = kart->controller.get();
    ASSERT_NE(tied, nullptr);
    tied->isFinished = true;
    // Ordered by its raw 97.4999 s, this kart would slip in front of the player's 97.5 s, although
    // the player has already been given 2nd place. The adjusted time falls just after it and reads
    // 1:37.51 in the results.
    tied->raceTime = game::KartController::TieFreeFinishTime(97.4999f);
    GameData::finishList[tied->raceTime] = tied;
    level()->FinishRace(0);
    // The flag is set as the race finishes, well before the results open, and is used up when the
    // notice is shown.
    ASSERT_TRUE(ui()->trackUnlocked) << "a win on CityTrack1 opens CityTrack3";
    RunSeconds(5.2f);
    ASSERT_TRUE(ResultsShown());
    RunSeconds(1);  // the notices come after the panel's opening

    Object* rows = ui()->resultsPanel->FindChild("CharacterResults");
    ASSERT_NE(rows, nullptr);
    auto text = [](Object* aRow, const char* aChild) {
        return aRow->FindChild(aChild)->GetComponent<UiLabel>()->text();
    };
    std::vector<Object*> shown;
    // Inactive children are passed over, so only rows that are on display get counted.
    for (Transform* t : rows->transform().Children())
        if (t->object().activeSelf()) shown.push_back(&t->object());
    ASSERT_EQ(shown.size(), 3u) << "one row per finished kart";
    // The order of the children need not be the order on screen, so the rows are sorted from top
    // to bottom by their height.
    std::sort(shown.begin(), shown.end(), [](Object* a, Object* b) {
        return a->transform().localPosition.y > b->transform().localPosition.y;
    });
    // The winner's time comes from PlayerEnds: 97.5 - 10 + 1 = 88.5 s, or 1:28.50.
    const char* times[] = {"1:28.50", "1:37.50", "1:37.51"};
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(shown[i], "PositionLabel"), std::to_string(i + 1));
        EXPECT_EQ(text(shown[i], "RaceTimeLabel"), times[i]);
        // The winner's 88.5 s is also under the time to beat, yet the record label belongs to the
        // player's row alone.
        const bool human = i == 1;
        EXPECT_EQ(shown[i]->FindChild("PlayerSprite")->activeSelf(), human);
        EXPECT_EQ(shown[i]->FindChild("NewRecordLabel")->activeSelf(), human) << "the player's row beat the record";
    }
    // The driver's name in the interface language (English here).
    EXPECT_EQ(text(shown[1], "CharacterNameLabel"), "Rhino Bert");
    EXPECT_EQ(shown[1]->FindChild("BackgroundSprite/CharacterSprite")->GetComponent<UiSprite>()->spriteName(),
              "CharacterRhino");

    Object* notice = ui()->resultsPanel->FindChild("UnlockedWindowCenter");
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(text(notice, "Label"), "New track unlocked!") << "the localized notice";
    // A single notice takes the centre window, so the left one must stay closed.
    EXPECT_FALSE(ui()->resultsPanel->FindChild("UnlockedWindowLeft")->activeSelf());
    EXPECT_FALSE(ui()->trackUnlocked) << "shown once, then cleared";
    EXPECT_EQ(ui()->resultsPanel->FindChild("Cup")->activeSelf(), true);
}

// Each player's end is reported separately. The first report only shows that player's banner, and
// the level leaves RACE for the results once the second player's banner has run its time.
TEST_F(RaceEnd, SplitScreenResultsWaitForTheSecondPlayersBanner) {
    StartRace(true);
    RunSeconds(1.2f);  // the readouts are up
    // Player 2 wins first; player 1 is still racing when that banner ends.
    PlayerEnds(2, 1, 90);
    level()->FinishRaceSplitScreen(2);
    EXPECT_EQ(level()->levelState, State::RACE) << "the other player races on";
    EXPECT_FALSE(game::Data::pausingAllowed);
    EXPECT_TRUE(Shown(Block(2).finished));
    EXPECT_FALSE(Shown(Block(2).TimeLabel));
    EXPECT_FALSE(Shown(Block(2).TimeBG)) << "no empty time box";
    EXPECT_TRUE(Shown(Block(1).lapParent)) << "the other block keeps running";
    EXPECT_FALSE(Shown(hud()->charactersParent));
    // Long enough for the first banner's five seconds to run out, which must hide the banner
    // without opening the results.
    RunSeconds(5.2f);
    EXPECT_FALSE(Shown(Block(2).finished)) << "the first banner is gone";
    EXPECT_FALSE(ResultsShown()) << "player 1 still races";
    EXPECT_EQ(level()->levelState, State::RACE);

    // Three computer karts come in at 84, 85 and 86 s, and player 2 holds 90 s, so 93 s is indeed
    // the fifth time.
    PlayerEnds(1, 5, 93);
    level()->FailRaceSplitScreen(1);
    EXPECT_TRUE(Shown(Block(1).raceOver));
    // The second banner gets five seconds of its own, counted from this player's end and not from
    // the first one's.
    RunSeconds(4.9f);
    EXPECT_FALSE(ResultsShown()) << "the second banner still runs";
    RunSeconds(0.2f);
    EXPECT_FALSE(Shown(Block(1).raceOver));
    // The sound is heard although the banner that just ended was a lost one, unlike after a single
    // player's loss.
    EXPECT_NE(Audio()->GetSFX("Results"), nullptr);
    EXPECT_TRUE(ResultsShown());
    EXPECT_EQ(level()->levelState, State::FINISHED);
    EXPECT_FALSE(Shown(ui()->interfacePanel));
    EXPECT_FALSE(Shown(ui()->resultsFailedPanel)) << "no cup and no failed panel in split screen";
}

// Runs every way of pausing in one race, one after the other, so each case also relies on the one
// before having resumed fully.
TEST_F(RaceEnd, PauseFreezesTheRaceAndResumeRestoresItExactly) {
    StartRace();
    Input& in = *engine->Get<Input>();
    const int pad = in.AttachController(7, "pad");
    struct Case {
        const char* what;
        std::function<void()> pause, resume;
    };
    const Case cases[] = {
        {"the on-screen buttons", [&] { ui()->OnButton("PauseButton"); }, [&] { ui()->OnButton("ResumeButton"); }},
        {"the P key", [&] { in.SetKey("p", true); }, [&] { in.SetKey("p", true); }},
        {"Escape", [&] { in.SetKey("escape", true); }, [&] { in.SetKey("escape", true); }},
        {"a controller's Start",
         [&] { in.SetControllerButton(pad, ControllerButton::Start, true); },
         [&] { in.SetControllerButton(pad, ControllerButton::Start, true); }},
        {"focus loss, then the resume button", [&] { engine->NotifyPause(true); }, [&] { ui()->OnButton("ResumeButton"); }},
    };
    // P, Escape and Start both pause and resume, so the input has to go up before the same one can
    // be pressed again. Releasing all of them does no harm in the cases that use buttons.
    auto release = [&] {
        in.SetKey("p", false);
        in.SetKey("escape", false);
        in.SetControllerButton(pad, ControllerButton::Start, false);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An odd scale shows that the old value is put back; with 1 here, a resume that simply set
        // 1 would pass as well.
        Time::SetTimeScale(0.75f);
        c.pause();
        // The input is held for one frame and let go for the next, so a single press must toggle
        // just once.
        RunFrames(1);
        release();
        RunFrames(1);
        EXPECT_TRUE(game::Data::pause);
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_TRUE(Shown(ui()->pausePanel));
        EXPECT_TRUE(Shown(ui()->optionsPanel));
        EXPECT_FALSE(Shown(ui()->interfacePanel));
        ASSERT_NE(Audio()->GetMusic("GameMusic"), nullptr);
        EXPECT_FLOAT_EQ(Audio()->GetMusic("GameMusic")->volume, MusicVolume("MusicPauseVolume"));
        const float raceTime = GameData::playerData[0].playerControllerRaceTime;
        // Frames keep running while the time scale is 0, so the race time has thirty chances to
        // move and must not.
        RunFrames(30);
        EXPECT_EQ(GameData::playerData[0].playerControllerRaceTime, raceTime) << "no race time passes";

        c.resume();
        RunFrames(1);
        release();
        RunFrames(1);
        EXPECT_FALSE(game::Data::pause);
        EXPECT_EQ(Time::timeScale(), 0.75f) << "the exact scale from before";
        EXPECT_FALSE(Shown(ui()->pausePanel));
        EXPECT_FALSE(Shown(ui()->optionsPanel));
        EXPECT_TRUE(Shown(ui()->interfacePanel));
        EXPECT_FLOAT_EQ(Audio()->GetMusic("GameMusic")->volume, MusicVolume("MusicVolume"));
    }
    // The time scale is static, so the odd value is not left behind for the next test.
    Time::SetTimeScale(1);
}

// In the pause menu itself Escape resumes the race. With a panel open on top it must only close
// that panel, leaving the game paused.
TEST_F(RaceEnd, EscapeInAPanelOpenedFromThePauseMenuGoesBackWithoutResuming) {
    StartRace();
    Input& in = *engine->Get<Input>();
    for (const char* button : {"SettingsButton", "HelpButton", "AchievementsButton"}) {
        SCOPED_TRACE(button);
        ui()->OnButton("PauseButton");
        ui()->OnButton(button);
        RunFrames(1);
        // The opened panel has to have replaced the pause menu, or finding the menu shown after
        // Escape would prove nothing.
        ASSERT_FALSE(Shown(ui()->pausePanel));
        in.SetKey("escape", true);
        RunFrames(1);
        in.SetKey("escape", false);
        RunFrames(1);
        EXPECT_TRUE(game::Data::pause) << "still paused";
        EXPECT_TRUE(Shown(ui()->pausePanel)) << "back at the pause menu";
        EXPECT_FALSE(Shown(ui()->settingsPanel));
        EXPECT_FALSE(Shown(ui()->helpPanel));
        EXPECT_FALSE(Shown(ui()->achievementsPanel));
        EXPECT_FALSE(Shown(ui()->interfacePanel));
        // Resuming gives the next button a running race to pause.
        ui()->OnButton("ResumeButton");
        RunFrames(1);
        ASSERT_FALSE(game::Data::pause);
    }
}

TEST_F(RaceEnd, APauseInTheStartSequencesLastSecondLeavesTheWholeDisplay) {
    StartRace();
    RunFrames(10);  // the race runs; the sequence's last step is 1 s away
    ui()->OnButton("PauseButton");
    RunFrames(5);
    ui()->OnButton("ResumeButton");
    // The ten frames before the pause used up about 0.17 s of that last second. A second and a
    // half is therefore enough for the step to come, if the pause did not lose it.
    RunSeconds(1.5f);
    auto& b = Block(0);
    for (const Ref<Object>& readout : {b.root, b.lapParent, b.positionParent, b.itemsParent, b.TimeBG})
        EXPECT_TRUE(Shown(readout));
    EXPECT_TRUE(Shown(hud()->controlButtons));
    EXPECT_TRUE(Shown(hud()->charactersParent));
    EXPECT_FALSE(Shown(b.Countdown));
}

// Goes through the question twice: No must lead back to the pause menu with the game still paused,
// and only Yes leaves the race.
TEST_F(RaceEnd, QuittingAsksFirstAndGoesBackToTheMenu) {
    StartRace();
    ui()->OnButton("PauseButton");
    ui()->OnButton("QuitButton");
    EXPECT_TRUE(Shown(ui()->ConfirmationPanel));
    EXPECT_FALSE(Shown(ui()->pausePanel));
    EXPECT_FALSE(Shown(ui()->optionsPanel));
    ui()->OnButton("NoButton");
    EXPECT_FALSE(Shown(ui()->ConfirmationPanel));
    EXPECT_TRUE(Shown(ui()->pausePanel));
    EXPECT_TRUE(game::Data::pause) << "still paused";

    ui()->OnButton("QuitButton");
    ui()->OnButton("YesButton");
    EXPECT_FALSE(Shown(ui()->ConfirmationPanel));
    // The level's script reference turns null once its scene is gone, which marks the end of the
    // fade. The menu is awaited separately, as it appears later.
    ASSERT_TRUE(RunUntil([] { return game::Scripts::levelScript.get() == nullptr; }, 60 * 3)) << "the fade ends in QuitGame";
    ASSERT_TRUE(RunUntil([&] { return engine->FindObjectOfType<game::MenuScript>() != nullptr; }, 60 * 5));
    EXPECT_EQ(game::Data::scene, "Menu");
    EXPECT_FALSE(game::Data::pause);
    // The race was left at scale 0, and the menu would stand still if that were kept.
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(RaceEnd, RetryStartsTheRaceAfreshEveryKartItemAndTimer) {
    StartRace();
    RunSeconds(3);
    auto& player = *game::TrackData::kartList.back()->controller;
    // Items and a made-up finisher at 50 s are planted so that the old race has something to leave
    // behind. Without them the checks for empty lists below could pass even if nothing were
    // cleared.
    player.items = {"Rocket", "Turbo"};
    player.itemsCount = {1, 1};
    GameData::finishList[50] = &player;
    ui()->OnButton("PauseButton");
    ui()->OnButton("RetryButton");
    // The script is null between the two scenes, so it is tested before its state. INTRO can only
    // come from the new level, as the old one was already in RACE.
    ASSERT_TRUE(RunUntil([&] { return level() && level()->levelState == State::INTRO; }, 60 * 3))
        << "the fade ends in RetryGame";
    ASSERT_TRUE(RunUntil([&] { return level()->levelLoaded; }, 60 * 30));
    EXPECT_EQ(game::Data::scene, "Level");
    EXPECT_FALSE(game::Data::pause);
    EXPECT_EQ(Time::timeScale(), 1);
    ASSERT_TRUE(RunUntil([&] { return ui() && hud(); }, 10));
    ui()->OnButton("SkipButton");
    ASSERT_TRUE(RunUntil([&] { return level()->levelState == State::RACE; }, 60 * 10));
    EXPECT_TRUE(GameData::finishList.empty());
    // Exactly eight shows that the list was rebuilt and not added to.
    ASSERT_EQ(game::TrackData::kartList.size(), 8u);
    for (const Ref<game::KartScript>& kart : game::TrackData::kartList) {
        const game::KartController& c = *kart->controller;
        EXPECT_FALSE(c.isFinished);
        EXPECT_LE(c.laps, 1);
        // The old race ran for at least three seconds, so a sum under half a second can't come
        // from a timer carried over.
        EXPECT_LT(c.raceTime + c.lapTime, 0.5f);
        EXPECT_TRUE(c.items.empty());
    }
    EXPECT_FALSE(GameData::playerData[0].playerControllerIsFinished);
}

// StartRace is not used because it presses the skip button itself, and here the intro must still
// be running when the input arrives.
TEST_F(RaceEnd, SpaceReturnAndAControllersAPressTheIntrosSkip) {
    std::string error;
    ASSERT_TRUE(BootToMenu(&error)) << error;
    Input& in = *engine->Get<Input>();
    const int pad = in.AttachController(7, "pad");
    struct Case {
        const char* what;
        std::function<void(bool)> press;
    };
    const Case cases[] = {
        {"Space, on its release", [&](bool down) { in.SetKey("space", down); }},
        {"Return", [&](bool down) { in.SetKey("return", down); }},
        {"a controller's A", [&](bool down) { in.SetControllerButton(pad, ControllerButton::A, down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::Data::scene = "Level";
        game::Data::track = "CityTrack1";
        // Each case loads the level again, since a skipped intro can't be skipped a second time.
        engine->scenes().LoadScene("Loading");
        RunFrames(2);
        ASSERT_TRUE(RunUntil([&] { return level() && level()->levelLoaded && hud(); }, 60 * 30));
        RunFrames(2);
        ASSERT_EQ(level()->levelState, State::INTRO);
        // A full press, down for one frame and then up, suits inputs that act when pressed as well
        // as Space, which acts when released.
        c.press(true);
        RunFrames(1);
        c.press(false);
        RunFrames(2);
        EXPECT_EQ(level()->levelState, State::COUNTDOWN);
    }
}

}  // namespace
}  // namespace wk::test
