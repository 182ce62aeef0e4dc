// The race head-up display and the controller's part in switching it on,
// on the scene's own "Interface" tree built from the layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ui/RaceInterface.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/audio/GlobalAudio.h"
#include "game/camera/CameraScript.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/data/StartUpAudio.h"
#include "game/input/TouchControls.h"
#include "game/input/TouchSwitch.h"
#include "engine/input/Input.h"
#include "game/karts/KartController.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

using State = LevelScript::gameState;

// Builds the scene's interface tree next to a level whose object is inactive, so that a test plays
// the level's part by hand: Load sets the loading flag, a test writes levelState where it needs a
// stage, and running frames lets the scripts react. Input goes in through the static Data,
// GameData and TrackData, and results are read back from the tree by path with the helpers below.
// The raw pointers are filled in by SetUp and point into objects of this test's engine, so they
// must not outlive it.
class InterfacePanelTest : public wk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Data::Init(content::ReadAsset("Globals.txt"), content::ReadAsset("SharedData.txt"));
        TrackData::ResetForTests();
        // Scene, track and driver are set before the interface is built, so its scripts find the
        // race's values from their first frame. Rhino as the first player is what the marker test
        // relies on later.
        Data::scene = "Level";
        Data::track = "CityTrack1";
        Data::kartPlayerOne = "Rhino";
        CreateGameAudioObject(*engine);
        // The level stays asleep (it would stream the track in); the test
        // plays its loading flag.
        Object* levelObject = engine->CreateObject("Level");
        levelObject->SetActive(false);
        level = levelObject->AddComponent<LevelScript>();
        // Registered by hand, so that scripts asking Scripts for the level get this one although
        // its object is inactive.
        Scripts::levelScript = level;
        interfaceRoot = content::BuildSceneInterface(*engine);
        controller = interfaceRoot->GetComponent<InterfaceScript>();
        hud = controller->interfacePanel.get();
        card = controller->cinematicPanel.get();
        engine->FlushPending();
    }
    void TearDown() override {
        // TrackData is static and AddKart puts pointers to this test's karts into its list, so it
        // is reset before the base class tears down, and once more in SetUp before the next test.
        TrackData::ResetForTests();
        GameFixture::TearDown();
    }

    // Loads the level and runs until the head-up display has had its first frame.
    InterfacePanel* Load() {
        // The controller acts on this flag during a frame, so setting it has no visible effect
        // until frames run.
        level->levelLoaded = true;
        RunFrames(2);
        // Null until the display has been switched on, so tests that go on to use the result check
        // it first.
        return Scripts::interfacePanel.get();
    }
    // Paths are relative to the head-up display and use slashes, as in "Player0/Items/Item1". A
    // path that does not exist gives null.
    Object* In(const std::string& aPath) const { return hud->FindChild(aPath); }
    // Reads the sprite whether or not the object is visible. A wrong path yields "(missing)",
    // which fails the comparison with a readable value instead of dereferencing null; the object
    // itself must carry a UiSprite.
    std::string SpriteAt(const std::string& aPath) const {
        Object* o = In(aPath);
        return o ? o->GetComponent<UiSprite>()->spriteName() : "(missing)";
    }
    // Takes the root as an argument because the title card lies outside the display's own tree.
    std::string TextAt(Object* aRoot, const std::string& aPath) const {
        Object* o = aRoot->FindChild(aPath);
        return o ? o->GetComponent<UiLabel>()->text() : "(missing)";
    }
    // True if the object and all its parents are active, so a part switched on inside a hidden
    // block does not count. A path that does not exist also gives false.
    bool Shown(const std::string& aPath) const {
        Object* o = In(aPath);
        return o && o->activeInHierarchy();
    }
    // A kart of the race order; its objects stay asleep, the strip only reads them.
    KartController* AddKart(const std::string& aCharacter, int aPosition) {
        Object* o = engine->CreateObject("Kart" + aCharacter);
        o->SetActive(false);
        auto* kart = o->AddComponent<KartScript>();
        auto* c = o->AddComponent<KartController>();
        // The link from the script to its controller is made here, since the object is inactive
        // and the strip needs it to read character and position.
        kart->controller = c;
        c->controllerCharacter = aCharacter;
        c->racePosition = aPosition;
        // The list's length is also the number of karts in the race as the display counts it.
        // Positions are not checked against each other, so several karts may share one.
        TrackData::kartList.push_back(kart);
        return c;
    }
    Vec3 StripAt(const std::string& aCharacter) const {
        // Relative to the "Characters" parent, so the numbers do not change with the place of the
        // whole strip.
        return In("Characters/" + aCharacter)->transform().localPosition;
    }

    LevelScript* level = nullptr;
    Object* interfaceRoot = nullptr;
    InterfaceScript* controller = nullptr;
    Object* hud = nullptr;
    Object* card = nullptr;
};

// The display must follow the level's loading flag and not the mere passing of frames, so some
// frames run first with the flag unset. Afterwards pPanelActivated stays set, which separates
// "never shown yet" from "hidden by someone else".
TEST_F(InterfacePanelTest, StartGameShowsTheDisplayOnceTheLevelHasLoadedAndOnlyOnce) {
    Object* loader = engine->CreateObject("LoaderPanel", interfaceRoot);
    // Puts a bare object in the loader's place, so the test can see the controller switch it off
    // when the display comes up.
    controller->loaderPanel = loader;
    RunFrames(3);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(controller->pPanelActivated);
    EXPECT_EQ(Scripts::interfacePanel.get(), nullptr);

    InterfacePanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(controller->pPanelActivated);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(loader->activeSelf());
    // Only the "Background" children and the title card are up.
    EXPECT_TRUE(card->activeSelf());
    EXPECT_TRUE(Shown("Background"));
    for (const char* hidden : {"Player0", "Characters", "ControlButtons", "TouchControls", "BrandingButton"})
        EXPECT_FALSE(Shown(hidden)) << hidden;

    // Hidden again (as the pause menu does), it is not switched back on.
    hud->SetActive(false);
    RunFrames(3);
    EXPECT_FALSE(hud->activeSelf());
}

TEST_F(InterfacePanelTest, TheRaceCameraStartsTheCountdownAtTheEndOfItsIntro) {
    // The hook is empty until the display has loaded and filled it, which makes calling it any
    // earlier an error.
    EXPECT_FALSE(CameraScript::startSequence);
    Load();
    ASSERT_TRUE(CameraScript::startSequence);
    // The test takes the camera's part: it moves the level to the countdown and then calls the
    // hook. The skip button in the sequence test makes this state change by itself.
    level->levelState = State::COUNTDOWN;
    CameraScript::startSequence();
    EXPECT_FALSE(Data::pausingAllowed);
    EXPECT_FALSE(card->activeSelf());
    // Nine seconds at 60 frames a second. The displays come up about eight seconds after the
    // start: 3 s of waiting, three red lights to 5 s, green at 6 s, the race at 7 s and the laps
    // at 8 s.
    RunFrames(60 * 9);
    EXPECT_EQ(level->levelState, State::RACE);
    EXPECT_TRUE(Shown("Player0/Lap"));
}

TEST_F(InterfacePanelTest, OnThePcTheTouchControlsWaitForATouchAndGiveWayToKeysAgain) {
    // The platform is set before TouchSwitch is added and before the display loads, so both start
    // out as on a PC.
    Data::platform = "PC";
    engine->CreateObject("Switch")->AddComponent<TouchSwitch>();
    Load();
    ASSERT_NE(TouchControls::StoreScreenJoystick(*engine), nullptr);
    level->levelState = State::COUNTDOWN;
    CameraScript::startSequence();
    RunFrames(60 * 9);
    ASSERT_EQ(level->levelState, State::RACE);
    EXPECT_FALSE(Shown("TouchControls")) << "the keyboard player sees no touch controls";
    Input* input = engine->Get<Input>();
    // Press and release each get a frame of their own, so that both are seen. The checks come
    // after the release, which shows that the controls stay up once the finger has gone.
    input->TouchDown(1, {640, 360});
    RunFrames(1);
    input->TouchUp(1, {640, 360});
    RunFrames(1);
    EXPECT_TRUE(Shown("TouchControls/PrimaryFireButton"));
    EXPECT_TRUE(Shown("TouchControls/Joystick"));
    // The key is let go before the checks too: the controls stay hidden after a key press and do
    // not come back when it ends.
    input->SetKey("up", true);
    RunFrames(1);
    input->SetKey("up", false);
    RunFrames(1);
    EXPECT_FALSE(Shown("TouchControls"));
    EXPECT_FALSE(Shown("TouchControls/Joystick"));
}

// Tracks with a display name show that name, and the others fall back to their key, as CityTrack2
// does here. The language is switched back before the card is checked, since it would change the
// card's texts as well.
TEST_F(InterfacePanelTest, TitleCardShowsTheTrackNameAndTheRecord) {
    struct Case {
        const char* track;
        const char* shown;
    } cases[] = {{"CityTrack1", "Downtown Dash"}, {"JurassicTrack4", "Raptor Gorge"}, {"CityTrack2", "CityTrack2"}};
    for (const Case& c : cases) EXPECT_EQ(InterfacePanel::DisplayTrackName(c.track), c.shown) << c.track;
    Localization::Of(*engine).SetLanguage("简体中文");
    EXPECT_EQ(InterfacePanel::DisplayTrackName("CityTrack1"), "赛道");
    Localization::Of(*engine).SetLanguage("English (US)");

    // An unknown track has no display name, so its key must reach both the header and its shadow,
    // which are separate labels and have to be written together.
    Data::track = "NoSuchTrack7";
    // 83.456 s is one minute and 23.456 s. The expected "1:23.45" shows that hundredths are cut
    // off; rounding would give 23.46.
    GameData::timeToBeat = 83.456f;
    Load();
    EXPECT_EQ(TextAt(card, "Title/Header"), "NoSuchTrack7");
    EXPECT_EQ(TextAt(card, "Title/Header/ShadowHeader"), "NoSuchTrack7");
    EXPECT_EQ(TextAt(card, "Record/TimeToBeat"), "1:23.45");
}

// The countdown, for the single player's block and for both split-screen blocks.
class SequenceTest : public InterfacePanelTest, public ::testing::WithParamInterface<bool> {};

// Runs the whole start from the skip button and samples the tree after each frame, recording when
// the lights change, when the race state begins and when the control buttons appear. The checks
// after the loop compare the distances between these times, so a failure points to the step that
// moved.
TEST_P(SequenceTest, LightsThenTheRaceOneSecondAfterGreenThenTheDisplays) {
    GameData::splitScreen = GetParam();
    // A single player uses block 0, split screen uses blocks 1 and 2. The block named as unused
    // must stay hidden to the end.
    const std::vector<int> used = GetParam() ? std::vector<int>{1, 2} : std::vector<int>{0};
    const int unused = GetParam() ? 0 : 1;
    Load();
    ASSERT_NE(controller->fadePanel.get(), nullptr);
    // Starts after the load, so the last check of the test covers messages from the skip onwards.
    LogCapture log;
    GlobalAudio* audio = Scripts::audioManager.get();
    ASSERT_NE(audio, nullptr);
    // The voice line has to be playing at this point, or its absence after the skip would prove
    // nothing.
    EXPECT_NE(audio->GetSFX("GetReady"), nullptr);
    Object* skip = card->FindChild("SkipButton");
    ASSERT_NE(skip, nullptr);
    // As the button sends it.
    interfaceRoot->SendMessage("OnButton", skip);
    EXPECT_EQ(controller->aButton.get(), skip);
    EXPECT_EQ(audio->GetSFX("GetReady"), nullptr);
    EXPECT_EQ(level->levelState, State::COUNTDOWN);
    EXPECT_FALSE(Data::pausingAllowed);
    EXPECT_FALSE(card->activeSelf());
    // The fade made by the skip stays under the fade panel through the countdown and must be gone
    // in the frame the race begins.
    EXPECT_NE(controller->fadePanel->FindChild("Fade(Clone)"), nullptr);

    // Each change of the lights of the blocks in use, with its time.
    struct Lights {
        double at;
        std::string l1, l2, l3;
    };
    std::vector<Lights> changes;
    // Taken right after the skip, with no frame in between, so all times below count from the
    // press.
    const double start = Now();
    double raceAt = -1, displaysAt = -1;
    // Gives the sprite of light k, from 1 to 3, in player block p.
    auto light = [&](int p, int k) {
        return SpriteAt("Player" + std::to_string(p) + "/Countdown/BackgroundBar/Light" + std::to_string(k));
    };
    // Ten seconds leave about two to spare after the displays come up at roughly 8 s, so an extra
    // light change after green would be caught as well.
    while (Now() - start < 10) {
        RunFrames(1);
        // In split screen both blocks must switch their first light in the same frame. The
        // recording below then follows the first block in use.
        for (int p : used) EXPECT_EQ(light(p, 1), light(used[0], 1));
        Lights now{Now() - start, light(used[0], 1), light(used[0], 2), light(used[0], 3)};
        // The first pass always adds an entry, since the list is empty. Entry 0 is therefore the
        // state one frame after the skip and not a change, and later entries are added when at
        // least one light differs from the last one.
        if (changes.empty() || now.l1 != changes.back().l1 || now.l2 != changes.back().l2 ||
            now.l3 != changes.back().l3)
            changes.push_back(now);
        // Entered once, in the first frame with the race state. Time, strip and touch controls are
        // already up in that frame, while the lap counter follows a second later.
        if (raceAt < 0 && level->levelState == State::RACE) {
            raceAt = Now() - start;
            EXPECT_TRUE(Data::pausingAllowed);
            EXPECT_EQ(controller->fadePanel->FindChild("Fade(Clone)"), nullptr);
            EXPECT_TRUE(Shown("Characters"));
            EXPECT_TRUE(Shown("TouchControls"));
            for (int p : used) {
                EXPECT_TRUE(Shown("Player" + std::to_string(p) + "/TimeBG"));
                EXPECT_FALSE(Shown("Player" + std::to_string(p) + "/Countdown"));
                EXPECT_FALSE(Shown("Player" + std::to_string(p) + "/Lap"));
            }
        }
        // Comes after the block above, so the frame in which the race begins is already exempt and
        // pausing may be allowed in it.
        if (raceAt < 0) {
            EXPECT_FALSE(Data::pausingAllowed) << "at " << Now() - start;
        }
        if (displaysAt < 0 && Shown("ControlButtons")) displaysAt = Now() - start;
    }

    const char *off = "CountDownLightOff", *red = "CountDownLightRed", *green = "CountDownLightGreen";
    // Red lights add up from left to right, then all three turn green together. That makes five
    // states with the dark one at the start.
    const std::vector<std::vector<std::string>> expected = {
        {off, off, off}, {red, off, off}, {red, red, off}, {red, red, red}, {green, green, green}};
    // Stops the test on a wrong count, since the checks below index into both lists.
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].l1, expected[i][0]) << i;
        EXPECT_EQ(changes[i].l2, expected[i][1]) << i;
        EXPECT_EQ(changes[i].l3, expected[i][2]) << i;
    }
    // The first light 3 s after the background goes, one light a second.
    EXPECT_NEAR(changes[1].at, 3.0 + kFrame, 1.5 * kFrame);
    // Starts at 2 because entry 0 holds the starting state, so the distance from it to entry 1 is
    // the long wait and not a light's second.
    for (size_t i = 2; i < changes.size(); ++i) EXPECT_NEAR(changes[i].at - changes[i - 1].at, 1.0, 1.5 * kFrame);
    EXPECT_NEAR(raceAt - changes.back().at, 1.0, 1.5 * kFrame);
    EXPECT_NEAR(displaysAt - raceAt, 1.0, 1.5 * kFrame);

    // The empty part stands for the block itself, so the loop covers the block and four of its
    // children.
    for (int p : used)
        for (const char* part : {"", "/Lap", "/Position", "/Items", "/TimeBG"})
            EXPECT_TRUE(Shown("Player" + std::to_string(p) + part)) << p << part;
    EXPECT_FALSE(Shown("Player" + std::to_string(unused)));
    EXPECT_FALSE(Shown("BrandingButton"));
    EXPECT_FALSE(Shown("Background"));
    EXPECT_NE(audio->GetMusic("GameMusic"), nullptr);
    EXPECT_FALSE(log.Contains("not found")) << log.Text();
}

// The generator names the runs by their parameter, so a failure reads SinglePlayer or SplitScreen
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Players, SequenceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SplitScreen" : "SinglePlayer"; });

// The expected places follow y = 280 - 80 * position: second gives 120, third 40, fifth -120 and
// sixth -200. The x is -415 for second and third and -800 for fifth and sixth, so a kart also
// changes column when it drops back far enough.
TEST_F(InterfacePanelTest, StripFollowsTheRaceOrderAndGlidesBack) {
    KartController* rhino = AddKart("Rhino", 2);
    AddKart("Cat", 6);
    Load();
    // Enough frames for the glide to die out: with a quarter of the rest covered each frame, 0.75
    // to the power of 120 leaves far less than the tolerance of 0.01.
    RunFrames(120);
    EXPECT_NEAR(StripAt("Rhino").x, -415, 0.01);
    EXPECT_NEAR(StripAt("Rhino").y, 120, 0.01);
    EXPECT_NEAR(StripAt("Cat").x, -800, 0.01);
    EXPECT_NEAR(StripAt("Cat").y, 280 - 480, 0.01);

    rhino->racePosition = 5;
    RunFrames(120);
    EXPECT_NEAR(StripAt("Rhino").x, -800, 0.01);
    EXPECT_NEAR(StripAt("Rhino").y, -120, 0.01);

    // Back to third: a quarter of the way each frame.
    rhino->racePosition = 3;
    RunFrames(1);
    // 385 is the distance between the columns, from -800 to -415, and 160 the climb from -120 to
    // 40. One frame therefore gives x = -703.75 and y = -80.
    EXPECT_NEAR(StripAt("Rhino").x, -800 + 0.25 * 385, 0.01);
    EXPECT_NEAR(StripAt("Rhino").y, -120 + 0.25 * 160, 0.01);
    RunFrames(120);
    EXPECT_NEAR(StripAt("Rhino").x, -415, 0.01);
    EXPECT_NEAR(StripAt("Rhino").y, 40, 0.01);
}

// Player one drives Rhino throughout, from SetUp. Without split screen the second player's kart is
// ignored, and when both players have the same driver the second player's marker is the one shown
// on it.
TEST_F(InterfacePanelTest, PlayerMarkersInTheStrip) {
    struct Case {
        bool split;
        const char* two;
        const char* rhino;  // sprite shown on Rhino, "" when hidden
        const char* cat;
    } cases[] = {
        {false, "Cat", "P1Small", ""},
        {true, "Cat", "P1Small", "P2Small"},
        {true, "Rhino", "P2Small", ""},
    };
    AddKart("Rhino", 1);
    AddKart("Cat", 2);
    Load();
    for (const Case& c : cases) {
        GameData::splitScreen = c.split;
        Data::kartPlayerTwo = c.two;
        // The markers are worked out anew while the display runs, so one frame after a change is
        // enough and the cases can share one display.
        RunFrames(1);
        for (auto [who, want] : {std::pair{"Rhino", c.rhino}, std::pair{"Cat", c.cat}}) {
            const std::string marker = std::string("Characters/") + who + "/PlayerSprite";
            EXPECT_EQ(In(marker)->activeSelf(), *want != 0) << who << " split " << c.split << " two " << c.two;
            if (*want) {
                EXPECT_EQ(SpriteAt(marker), want) << who;
            }
        }
    }
}

TEST_F(InterfacePanelTest, ItemSlotsShowHeldItemsAndOnlyBalloonsCount) {
    Load();
    auto& one = GameData::playerData[0];
    // Names and counts are parallel lists: entry i of one belongs to entry i of the other, so they
    // are changed together.
    one.playerControllerItems = {"Balloon", "Rocket"};
    one.playerControlleritemsCount = {3, 1};
    RunFrames(1);
    // The player blocks are still hidden at this stage of the race, so these checks use activeSelf
    // and not Shown, which would be false for each slot.
    EXPECT_TRUE(In("Player0/Items/Item1")->activeSelf());
    EXPECT_TRUE(In("Player0/Items/Item2")->activeSelf());
    EXPECT_FALSE(In("Player0/Items/Item3")->activeSelf());
    EXPECT_EQ(SpriteAt("Player0/Items/Item1/Item1Item"), "ItemBalloon");
    EXPECT_EQ(SpriteAt("Player0/Items/Item2/Item2Item"), "ItemRocket");
    EXPECT_EQ(TextAt(hud, "Player0/Items/Item1/Item1Amount"), "3");
    EXPECT_TRUE(In("Player0/Items/Item1/Item1Amount")->activeSelf());
    EXPECT_FALSE(In("Player0/Items/Item2/Item2Amount")->activeSelf());
    EXPECT_TRUE(In("TouchControls/SecondaryFireButton")->activeSelf());

    // Nothing held: no slots and no second fire button, whatever block 1 holds.
    one.playerControllerItems.clear();
    one.playerControlleritemsCount.clear();
    // Block 1 reads playerData[1], so its Hammer must appear there and leave block 0 and the
    // second fire button alone.
    GameData::playerData[1].playerControllerItems = {"Hammer"};
    GameData::playerData[1].playerControlleritemsCount = {1};
    RunFrames(1);
    for (const char* slot : {"Item1", "Item2", "Item3"})
        EXPECT_FALSE(In(std::string("Player0/Items/") + slot)->activeSelf()) << slot;
    EXPECT_FALSE(In("TouchControls/SecondaryFireButton")->activeSelf());
    EXPECT_TRUE(In("Player1/Items/Item1")->activeSelf());
    EXPECT_EQ(SpriteAt("Player1/Items/Item1/Item1Item"), "ItemHammer");
}

TEST_F(InterfacePanelTest, PositionLapsAndTime) {
    const std::pair<int, const char*> sprites[] = {{1, "FontA1Gold"}, {2, "FontA2Silver"}, {3, "FontA3Bronze"},
                                                   {4, "FontA4"}, {8, "FontA8"}};
    // The first three places have medal sprites, and from the fourth on the name is the plain
    // number.
    for (auto [position, sprite] : sprites) EXPECT_EQ(InterfacePanel::PositionSprite(position), sprite);

    // The three karts share first place because just their number matters here: the player's own
    // position comes from playerData, the total from the list.
    for (const char* c : {"Rhino", "Cat", "Dog"}) AddKart(c, 1);
    Load();
    auto& one = GameData::playerData[0];
    one.playerControllerRacePosition = 2;
    one.playerControllerLaps = 1;
    one.playerControllerRaceTime = 83.456f;
    RunFrames(1);
    EXPECT_EQ(SpriteAt("Player0/Position/PlayerPositionSprite"), "FontA2Silver");
    // The total uses the plain sprite even for 3, where PositionSprite would give the bronze one.
    EXPECT_EQ(SpriteAt("Player0/Position/TotalPositionsSprite"), "FontA3");
    EXPECT_EQ(TextAt(hud, "Player0/Lap/LapCounterLabel"), "1/3");
    EXPECT_EQ(TextAt(hud, "Player0/TimeBG/Time"), "1:23.45");
}

TEST_F(InterfacePanelTest, FinalLapBannerOncePerBlock) {
    Load();
    // Reaching the race's lap count is what marks the last lap. Block 1 has not reached it and
    // keeps its banner hidden.
    GameData::playerData[0].playerControllerLaps = GameData::raceLaps;
    RunFrames(1);
    Object* banner = In("Player0/FinalLap");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_FALSE(In("Player1/FinalLap")->activeSelf());

    // Still on the last lap: not shown again while it lasts, gone after 2 s.
    banner->SetActive(false);
    RunFrames(60);
    EXPECT_FALSE(banner->activeSelf());
    // With the frames before it this makes 131, past the 120 of the banner's two seconds. From
    // here on the banner is looked up by path again, because the old pointer may refer to a
    // destroyed object.
    RunFrames(70);
    EXPECT_EQ(In("Player0/FinalLap"), nullptr);
    RunFrames(5);
    EXPECT_EQ(In("Player0/FinalLap"), nullptr);

    LogCapture log;
    // The blocks go from 0 to 2, so 3 is the first index out of range. It is answered with a log
    // line.
    Scripts::interfacePanel->ShowFinalLap(3);
    EXPECT_TRUE(log.Contains("no player block 3"));
}

TEST_F(InterfacePanelTest, SoundButtonFollowsMuteEveryFrame) {
    Load();
    // Going on, off and on again covers both directions. The flag is set directly, so the sprite
    // must follow the state and not the button press.
    for (bool muted : {true, false, true}) {
        Data::muteAllSound = muted;
        RunFrames(1);
        EXPECT_EQ(SpriteAt("ControlButtons/SoundButton"), muted ? "SoundOffBtn" : "SoundOnBtn");
    }
}

// The press is tried both before the display exists and after. In both cases the controller
// remembers the button and logs the referral once, and the level's state does not move.
TEST_F(InterfacePanelTest, UnknownButtonsAreReferredToTheDisplay) {
    Object* button = engine->CreateObject("MysteryButton");
    LogCapture before;
    controller->OnButton(button);
    EXPECT_EQ(before.Count("Interface could not find button! Referring it!"), 1);
    EXPECT_EQ(controller->aButton.get(), button);

    Load();
    LogCapture log;
    controller->OnButton(button);
    EXPECT_TRUE(log.Contains("Interface OnButton received: MysteryButton"));
    EXPECT_EQ(log.Count("Interface could not find button! Referring it!"), 1);
    EXPECT_EQ(level->levelState, State::INTRO);
}

TEST_F(InterfacePanelTest, FireButtonsAreHeldFromPressToRelease) {
    Load();
    for (const char* name : {"PrimaryFireButton", "SecondaryFireButton"}) {
        SCOPED_TRACE(name);
        Object* button = hud->FindChild(std::string("TouchControls/") + name);
        ASSERT_NE(button, nullptr);
        // A reference to the static that belongs to the button, so the checks below read the live
        // value after each message.
        float& held = std::string(name) == "PrimaryFireButton" ? GameData::touchPrimaryFire : GameData::touchSecondaryFire;
        LogCapture log;
        interfaceRoot->SendMessage("OnButton", button);
        EXPECT_EQ(held, 1);
        // A known button must be handled without the referral that unknown names get.
        EXPECT_FALSE(log.Contains("could not find button"));
        interfaceRoot->SendMessage("OnReleaseButton", button);
        EXPECT_EQ(held, 0);
        EXPECT_TRUE(log.Contains(std::string("Interface OnReleaseButton received: ") + name));
    }
}

TEST_F(InterfacePanelTest, DisablingTheDisplayReleasesTheTouchControls) {
    Load();
    GameData::touchForward = GameData::touchPrimaryFire = GameData::touchSecondaryFire = 1;
    // No frame runs between this and the checks, so the controls have to be released while the
    // display is being disabled. Otherwise a held button would stay pressed with nothing left to
    // release it.
    hud->SetActive(false);
    EXPECT_EQ(GameData::touchForward, 0);
    EXPECT_EQ(GameData::touchPrimaryFire, 0);
    EXPECT_EQ(GameData::touchSecondaryFire, 0);
}

TEST_F(InterfacePanelTest, PickUpNoticesAndTheirVoiceCues) {
    // Gives the display a notice with the children it fills in: two labels and an icon. The name
    // it is registered under is handed to the panel below as pickUpTemplate.
    engine->resources().RegisterTemplate("Test/PickUpNotice", [](Engine& e) {
        Object* notice = e.CreateObject("PickUpNotice");
        notice->tag = "PickUpDynamic";
        for (const char* name : {"Header", "Description"}) e.CreateObject(name, notice)->AddComponent<UiLabel>();
        e.CreateObject("Icon", notice)->AddComponent<UiSprite>();
        return notice;
    });
    InterfacePanel* panel = Load();
    Object* holder = engine->CreateObject("PickUps", hud);
    panel->pickUps = holder;
    panel->pickUpTemplate = "Test/PickUpNotice";
    GlobalAudio* audio = Scripts::audioManager.get();

    struct Case {
        const char* name;
        int score;
        bool shown;
        const char* cue;  // "" for none
        const char* header;
        const char* description;
        const char* icon;  // "" when hidden
    } cases[] = {
        {"Nitro", 30, false, "", "", "", ""},
        {"Nitro", 600, true, "NicelyDone", "Nitro!", "600 m", ""},
        {"DriftLeft", 5, false, "", "", "", ""},
        {"DriftLeft", 150, true, "Great", "", "150 m", "Left"},
        {"Drift", 50, true, "", "Drift!", "50 m", ""},
        {"StarRight", 0, true, "", "", "", "Right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.score));
        audio->StopAllSFX();
        // Clears the last case's notice and gives the removal a frame, or the count below would
        // include it. The sounds are stopped for the same reason, as a cue still playing would
        // pass for a new one.
        for (Transform* t : holder->transform().Children()) engine->Destroy(&t->object());
        RunFrames(1);
        LogCapture log;
        panel->PickUp(c.name, c.score);
        RunFrames(1);
        EXPECT_TRUE(log.Contains(std::string("PickUp called: ") + c.name + ", score: " + std::to_string(c.score)));
        // Both cues are checked in each case, so the wrong one playing fails as surely as the
        // right one missing.
        for (const char* cue : {"NicelyDone", "Great"})
            EXPECT_EQ(audio->GetSFX(cue) != nullptr, std::string(c.cue) == cue) << cue;
        const auto& notices = holder->transform().Children();
        ASSERT_EQ(notices.size(), c.shown ? 1u : 0u);
        // Cases without a notice end here, since there is no first child to read.
        if (!c.shown) continue;
        Object* notice = &notices[0]->object();
        EXPECT_EQ(TextAt(notice, "Header"), c.header);
        EXPECT_EQ(TextAt(notice, "Description"), c.description);
        Object* icon = notice->FindChild("Icon");
        EXPECT_EQ(icon->activeSelf(), *c.icon != 0);
        if (*c.icon) {
            EXPECT_EQ(icon->GetComponent<UiSprite>()->spriteName(), c.icon);
        }
    }
}

}  // namespace
}  // namespace wk::game
