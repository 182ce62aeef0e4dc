// The human driver on the flat test ground: the reset axis, the stick, the
// hop-and-drift button, item presses, the published summary and the finish.
#include "game/karts/KartPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UiJoystick.h"
#include "game/input/TouchControls.h"
#include "game/race/MedalsManager.h"
#include "KartFixture.h"

namespace wk::game::test {
namespace {

// Keeps every medal update as "medal:value"; no medal is ever obtained.
class RecordedMedals : public MedalsBaseManager {
public:
    // Entries stay in call order and repeats are kept, so a test can check how often a medal was
    // updated as well as with what value.
    std::vector<std::string> updates;

protected:
    std::optional<bool> IsMedalObtainedSpecific(int) override { return false; }
    std::optional<std::string> GetMedalProgressionSpecific(int) override { return std::nullopt; }
    std::optional<float> GetMedalProgressionFloatSpecific(int) override { return std::nullopt; }
    void CheatNearlyGetAllMedalsSpecific() override {}
    // The string argument is dropped, so no test can check it through this recorder.
    std::optional<bool> UpdateMedalSpecific(int aMedal, int aValue, const std::optional<std::string>&) override {
        updates.push_back(std::to_string(aMedal) + ":" + std::to_string(aValue));
        return true;
    }
};

class KartPlayerTest : public KartFixture {
protected:
    // RegisterKartPlayer runs before MakeKart, and the cast near the end proves that the kart
    // really got a KartPlayer as its controller. The stick, the medals and the race callbacks are
    // also in place before the kart exists, so its first frames in Settle already find them.
    void SetUp() override {
        KartFixture::SetUp();
        RegisterKartPlayer();
        auto recorded = std::make_shared<RecordedMedals>();
        // This pointer owns nothing. Once SetUp returns, Scripts::medalsManager keeps the recorder
        // alive, so a test that replaces the manager must not use medals afterwards.
        medals = recorded.get();
        Scripts::medalsManager = recorded;
        input = engine->Get<Input>();
        // A fatal failure here makes gtest skip the test body, so no test runs with a null input.
        ASSERT_NE(input, nullptr);
        Object* stick = engine->CreateObject("Joystick");
        joystick = stick->AddComponent<UiJoystick>();
        // The stick takes its values from these two axes, which is how the overrides of
        // "Horizontal" and "Vertical" in the tests reach the player.
        joystick->SetAxisFeed("Horizontal", "Vertical");
        GameData::screenJoystick = joystick;
        // The callbacks are static but capture this fixture, so they must be cleared in TearDown
        // before the fixture dies.
        KartPlayer::finishRace = [this](int p) { Report("FinishRace", p); };
        KartPlayer::failRace = [this](int p) { Report("FailRace", p); };
        KartPlayer::finishRaceSplitScreen = [this](int p) { Report("FinishRaceSplitScreen", p); };
        KartPlayer::failRaceSplitScreen = [this](int p) { Report("FailRaceSplitScreen", p); };
        KartPlayer::showResultsCamera = [this](int c) { Report("ShowResultsCamera", c); };
        kart = MakeKart();
        player = dynamic_cast<KartPlayer*>(kart->controller.get());
        ASSERT_NE(player, nullptr);
        Settle();
    }

    // The static callbacks outlive the fixture object. They are cleared before the base class
    // tears down, so nothing that runs later can call into a destroyed test.
    void TearDown() override {
        KartPlayer::finishRace = KartPlayer::failRace = nullptr;
        KartPlayer::finishRaceSplitScreen = KartPlayer::failRaceSplitScreen = nullptr;
        KartPlayer::showResultsCamera = nullptr;
        KartFixture::TearDown();
    }

    // Lets the item button up for a frame, then holds it for `aFrames`.
    void PressItemButton(int aFrames) {
        // An item is used when the button goes down, not while it is down. Without this frame with
        // the button up, a second call would only prolong the previous press and use nothing.
        GameData::touchSecondaryFire = 0;
        RunFrames(1);
        GameData::touchSecondaryFire = 1;
        RunFrames(aFrames);
    }

    // The one-player level ends the race as the race level does: FINISHED.
    void Report(const std::string& aCall, int aValue) {
        reports.push_back(aCall + " " + std::to_string(aValue));
        // This state change is what keeps a one-player finish from being reported again in the
        // next frame: FirstPlaceAddsTheTrackToTheListOnce sets RACE again and gets a second
        // report. The split-screen calls leave the state alone.
        if (aCall == "FinishRace" || aCall == "FailRace") level->levelState = LevelScript::gameState::FINISHED;
    }

    RecordedMedals* medals = nullptr;
    Input* input = nullptr;
    UiJoystick* joystick = nullptr;
    KartScript* kart = nullptr;
    // Borrowed from kart->controller, so it is valid only as long as the kart keeps that
    // controller.
    KartPlayer* player = nullptr;
    std::vector<std::string> reports;
};

TEST_F(KartPlayerTest, ResetAxisPutsTheKartBackOnlyDuringTheRace) {
    MakeCirclePath();
    // From 40 units up, one frame of falling cannot bring the kart below 30, so its height alone
    // tells whether it was put back.
    kart->transform().SetPosition({0, 40, 100});
    level->levelState = LevelScript::gameState::COUNTDOWN;
    // The override stays on through both halves of the test, so the level state is the only thing
    // that differs between them.
    input->SetAxisOverride(player->playerInputResetAxis, 1);
    RunFrames(1);
    EXPECT_GT(kart->transform().Position().y, 30);

    level->levelState = LevelScript::gameState::RACE;
    RunFrames(1);
    EXPECT_LT(kart->transform().Position().y, 30);
}

TEST_F(KartPlayerTest, StickSteersAndAnyForwardPushIsFullThrottle) {
    struct Case {
        float x, y, steer, throttle;
    };
    // A slight push of 0.2 gives a throttle of 1, while a pull of -0.6 keeps its size and a
    // centred stick gives 0. Steering is passed on unchanged in each case.
    for (const Case& c : {Case{0.4f, 0.2f, 0.4f, 1}, Case{-1, 1, -1, 1}, Case{0, -0.6f, 0, -0.6f}, Case{0, 0, 0, 0}}) {
        input->SetAxisOverride("Horizontal", c.x);
        input->SetAxisOverride("Vertical", c.y);
        RunFrames(1);
        EXPECT_NEAR(player->inputHorAxis, c.steer, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(player->inputVerAxis, c.throttle, 1e-4f) << c.x << "," << c.y;
    }
    input->SetAxisOverride(player->playerInputLookBackAxis, 1);
    RunFrames(1);
    EXPECT_EQ(player->inputLookBack, 1);
}

TEST_F(KartPlayerTest, HeldDriftButtonHopsOnceAndDriftsUntilReleased) {
    // The first press has to start from the ground, or the sound count below would not measure an
    // ordinary hop.
    ASSERT_TRUE(kart->isGrounded);
    GameData::touchPrimaryFire = 1;
    RunFrames(1);
    EXPECT_EQ(SoundCount("Effects/KartJump"), 1);
    // canJump is the lock that makes one press one hop: it drops with the hop and returns only
    // when the button is released, not when the kart lands.
    EXPECT_FALSE(kart->canJump);
    EXPECT_EQ(player->inputDrift, 1);

    Settle(120);  // landed again, button still held
    EXPECT_TRUE(kart->isGrounded);
    // Landing with the button still down is the moment a second hop would start if the lock opened
    // too early.
    EXPECT_EQ(SoundCount("Effects/KartJump"), 1);
    EXPECT_EQ(player->inputDrift, 1);

    GameData::touchPrimaryFire = 0;
    RunFrames(1);
    EXPECT_TRUE(kart->canJump);
    EXPECT_EQ(player->inputDrift, 0);

    input->SetKey("z", true);  // the key hops as the button does
    RunFrames(2);
    EXPECT_EQ(SoundCount("Effects/KartJump"), 2);
    EXPECT_EQ(player->inputDrift, 1);
}

TEST_F(KartPlayerTest, SplitScreenPlayersDriveOnlyByTheirOwnSticksKeysAndButtons) {
    GameData::splitScreen = true;
    engine->CreateObject("Joystick2")->AddComponent<UiJoystick>();
    // The second stick and the split-screen flag are set up first, so that both are there when the
    // sticks are stored.
    TouchControls::StoreScreenJoystick(*engine);
    struct Case {
        int player;
        const char *gas, *otherGas, *hop, *otherHop;
        // Pointers to the static button values let one loop press the player's own button in one
        // case and the other player's in the next.
        float *fire, *otherFire;
    };
    const Case cases[] = {
        {1, "w", "up", "z", "right alt", &GameData::touchPrimaryFire, &GameData::touchPrimaryFireTwo},
        {2, "up", "w", "right alt", "z", &GameData::touchPrimaryFireTwo, &GameData::touchPrimaryFire},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.player));
        // One kart plays both parts: changing its playerID is enough to switch which keys and
        // buttons it obeys.
        player->playerID = c.player;
        auto press = [&](const char* aKey, int aFrames) {
            input->SetKey(aKey, true);
            RunFrames(aFrames);
            // No frame runs after the release, so the player sees the key up only in the next
            // RunFrames or Settle.
            input->SetKey(aKey, false);
        };
        input->SetKey(c.otherGas, true);
        RunFrames(3);
        EXPECT_EQ(player->inputVerAxis, 0) << "the other player's gas";
        input->SetKey(c.otherGas, false);
        input->SetKey(c.gas, true);
        RunFrames(3);
        EXPECT_EQ(player->inputVerAxis, 1);
        input->SetKey(c.gas, false);
        Settle(60);

        // Sounds add up over both cases, so the checks compare with the count at this point
        // instead of with fixed numbers.
        const int hops = SoundCount("Effects/KartJump");
        press(c.otherHop, 2);
        *c.otherFire = 1;
        // The key and the button of the other player are tried before one shared check, so a hop
        // from either of them would fail it.
        RunFrames(2);
        *c.otherFire = 0;
        EXPECT_EQ(SoundCount("Effects/KartJump"), hops) << "the other player's hop key and button";
        press(c.hop, 2);
        EXPECT_EQ(SoundCount("Effects/KartJump"), hops + 1) << "its own key";
        // The kart gets time to land and to see the key released; otherwise the button press that
        // follows might not count as a new press from the ground.
        Settle(120);
        *c.fire = 1;
        RunFrames(2);
        *c.fire = 0;
        EXPECT_EQ(SoundCount("Effects/KartJump"), hops + 2) << "its own button";
        Settle(120);
    }

    GameData::splitScreen = false;
    // Back to the one-player number, since the loop left the kart as player 2.
    player->playerID = 0;
    const int hops = SoundCount("Effects/KartJump");
    input->AttachController(7, "pad");
    // The pad was attached as 7 but its button is set through 0, so the two calls do not take the
    // same kind of number.
    input->SetControllerButton(0, ControllerButton::LeftShoulder, true);
    RunFrames(2);
    EXPECT_EQ(SoundCount("Effects/KartJump"), hops + 1) << "a pad hops too";
}

TEST_F(KartPlayerTest, DriftButtonDoesNothingBeforeTheRace) {
    level->levelState = LevelScript::gameState::COUNTDOWN;
    // In a race, releasing the button sets canJump to true. Starting from false makes it visible
    // if the release is handled during the countdown.
    kart->canJump = false;
    player->inputDrift = 0;
    GameData::touchPrimaryFire = 1;
    RunFrames(2);
    GameData::touchPrimaryFire = 0;
    RunFrames(2);
    EXPECT_EQ(SoundCount("Effects/KartJump"), 0);
    EXPECT_FALSE(kart->canJump);
    EXPECT_EQ(player->inputDrift, 0);
}

TEST_F(KartPlayerTest, EachPressOfTheItemButtonUsesOneCharge) {
    int balloons = 0;
    KartLinks::spawnItemBalloon = [&](const Vec3&, const Vec3&, const std::string&) { ++balloons; };
    player->items = {"Balloon", "Hammer"};
    // The two lists run in parallel: itemsCount[i] holds the charges left of items[i], and a test
    // must fill both to the same length.
    player->itemsCount = {5, 1};

    GameData::touchSecondaryFire = 1;
    // Five frames with the button held are one press, so the count goes from 5 to 4 and not to 0.
    RunFrames(5);
    EXPECT_EQ(balloons, 1);
    EXPECT_EQ(player->itemsCount.front(), 4);
    // Four more presses take the count from 4 to 0. The used-up balloon then leaves both lists and
    // the hammer moves to the front.
    for (int press = 0; press < 4; ++press) PressItemButton(2);
    EXPECT_EQ(balloons, 5);
    ASSERT_EQ(player->items, std::vector<std::string>{"Hammer"});
    EXPECT_EQ(GameData::playerData[0].playerControllerItems, player->items);

    // A refused hammer (one already swinging) still costs its charge.
    int hammers = 0;
    KartLinks::spawnItemHammer = [&](Object*, float, const std::string&) { ++hammers; };
    player->pHammerEquiped = true;
    // With 5 left on the timer the hammer is still out when the press below is read, so the new
    // one is refused.
    player->pStateEquipHammerTime = 5;
    PressItemButton(1);
    EXPECT_EQ(hammers, 0);
    EXPECT_TRUE(player->items.empty());
    EXPECT_TRUE(player->itemsCount.empty());
}

TEST_F(KartPlayerTest, KeysFireTheFirstAndTheSecondItemEachOnItsPress) {
    // Names are collected in order, so a key that fires the wrong item fails the test as well as
    // one that fires twice.
    std::vector<std::string> used;
    KartLinks::spawnItemRocket = [&](const Vec3&, const Vec3&, const std::string&) { used.push_back("Rocket"); };
    KartLinks::spawnItemBalloon = [&](const Vec3&, const Vec3&, const std::string&) { used.push_back("Balloon"); };
    struct Case {
        const char* what;
        int player;
        const char* first;
        const char* second;
    };
    // The keys follow from playerID alone here, as this test never sets GameData::splitScreen.
    const Case cases[] = {
        {"single play", 0, "x", "v"},
        {"single play, Space", 0, "space", "v"},
        {"split screen, player 1", 1, "q", "e"},
        {"split screen, player 2", 2, "right ctrl", "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->playerID = c.player;
        player->items = {"Rocket", "Balloon"};
        // Two rockets, because a single one would be used up by the first key and the balloon
        // would then no longer be the second item. After both keys the counts are 1 and 4.
        player->itemsCount = {2, 5};
        used.clear();
        input->SetKey(c.first, true);
        RunFrames(4);
        EXPECT_EQ(used, std::vector<std::string>{"Rocket"}) << "once per press, held or not";
        input->SetKey(c.first, false);
        // The frame with the key up ends the press, so that the next one is read as new.
        RunFrames(1);
        input->SetKey(c.second, true);
        RunFrames(3);
        input->SetKey(c.second, false);
        RunFrames(1);
        EXPECT_EQ(used, (std::vector<std::string>{"Rocket", "Balloon"}));
        EXPECT_EQ(player->itemsCount, (std::vector<int>{1, 4}));
    }
}

TEST_F(KartPlayerTest, NoItemIsUsedWhileHit) {
    player->items = {"Turbo"};
    // With a single charge, a use would have emptied the list, so the unchanged count proves that
    // nothing was fired.
    player->itemsCount = {1};
    player->hitItemRocket();
    GameData::touchSecondaryFire = 1;
    RunFrames(1);
    EXPECT_EQ(player->itemsCount, std::vector<int>{1});
}

TEST_F(KartPlayerTest, PublishesTheRaceSummaryForItsPlayer) {
    player->laps = 2;
    player->lapTime = 12.5f;
    player->raceTime = 60;
    player->racePosition = 4;
    player->items = {"Rocket"};
    player->itemsCount = {1};
    player->trackProgression = 0.3f;
    RunFrames(1);
    const GameData::PlayerData& d = GameData::playerData[0];
    EXPECT_EQ(d.playerControllerLaps, 2);
    // The times move on during the frame, so the sum is taken after it. Equality shows that the
    // summary is written after the clocks advance; a value from before the frame would be exactly
    // 72.5.
    EXPECT_FLOAT_EQ(d.playerControllerRaceTime, player->lapTime + player->raceTime);
    EXPECT_GT(d.playerControllerRaceTime, 72.5f);
    EXPECT_EQ(d.playerControllerRacePosition, 4);
    EXPECT_EQ(d.playerControllerItems, std::vector<std::string>{"Rocket"});
    EXPECT_EQ(d.playerControlleritemsCount, std::vector<int>{1});
    EXPECT_FLOAT_EQ(d.playerControllerTrackProgression, 0.3f);
    EXPECT_FALSE(d.playerControllerIsFinished);
}

TEST_F(KartPlayerTest, FinishIsReportedOnceAsWinOrLossByPosition) {
    struct Case {
        int position;
        const char* report;
    };
    // Positions 3 and 4 sit on either side of the border: the first three places win and the rest
    // lose.
    for (const Case& c : {Case{1, "FinishRace 0"}, Case{3, "FinishRace 0"}, Case{4, "FailRace 0"}, Case{8, "FailRace 0"}}) {
        reports.clear();
        // Report left the level FINISHED in the previous round, so it has to be RACE again before
        // the next finish can be reported.
        level->levelState = LevelScript::gameState::RACE;
        // Cleared so that the check after the frames proves that this round set it.
        GameData::playerData[0].playerControllerIsFinished = false;
        player->racePosition = c.position;
        player->isFinished = true;
        RunFrames(5);
        EXPECT_EQ(reports, std::vector<std::string>{c.report}) << c.position;
        EXPECT_TRUE(GameData::playerData[0].playerControllerIsFinished);
    }
}

TEST_F(KartPlayerTest, TheFinishIsReportedWithThisFramesTimeAndPlaceAndTheLapsStopAtTheRaces) {
    int reportedPosition = 0;
    float reportedTime = 0;
    // The values are read inside the callback, because after the frame the summary would be up to
    // date even if it had been written too late for the report.
    KartPlayer::failRace = [&](int p) {
        reportedPosition = GameData::playerData[static_cast<size_t>(p)].playerControllerRacePosition;
        reportedTime = GameData::playerData[static_cast<size_t>(p)].playerControllerRaceTime;
        Report("FailRace", p);
    };
    // An old second place would count as a win. If the report came before the summary was
    // refreshed, the callback would see 2, not 6.
    GameData::playerData[0].playerControllerRacePosition = 2;
    player->racePosition = 6;
    player->raceTime = 264.613f;
    player->lapTime = 0;
    player->laps = GameData::raceLaps + 1;
    player->isFinished = true;
    RunFrames(1);
    EXPECT_EQ(reportedPosition, 6);
    // The time arrives without a frame added, so the clocks stand still once the kart is finished.
    EXPECT_FLOAT_EQ(reportedTime, 264.613f);
    // Crossing the line for the last time leaves the lap counter one past the race length, and the
    // published number is capped.
    EXPECT_EQ(GameData::playerData[0].playerControllerLaps, GameData::raceLaps) << "not 4/3";
}

TEST_F(KartPlayerTest, SplitScreenPlayerReportsOnceWithItsCamera) {
    GameData::splitScreen = true;
    player->playerID = 2;
    player->racePosition = 5;
    player->isFinished = true;
    RunFrames(5);
    // The camera number is one below the player number, so player 2 gets camera 1, and it is shown
    // before the loss is reported. The level stays in RACE here, so the single report cannot
    // depend on the level state.
    EXPECT_EQ(reports, (std::vector<std::string>{"ShowResultsCamera 1", "FailRaceSplitScreen 2"}));
    EXPECT_EQ(level->levelState, LevelScript::gameState::RACE);
}

TEST_F(KartPlayerTest, FirstPlaceAddsTheTrackToTheListOnce) {
    GameData::finishedFirstTracks = {"OtherTrack"};
    player->racePosition = 1;
    player->isFinished = true;
    RunFrames(1);
    EXPECT_EQ(GameData::finishedFirstTracks, (std::vector<std::string>{"OtherTrack", "TestTrack"}));

    // Setting RACE again makes the finish run a second time. The report and the medal update
    // repeat, but the track is already in the list and is not added again.
    level->levelState = LevelScript::gameState::RACE;
    RunFrames(1);
    EXPECT_EQ(GameData::finishedFirstTracks, (std::vector<std::string>{"OtherTrack", "TestTrack"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"FinishRace 0", "FinishRace 0"}));
    EXPECT_EQ(medals->updates, (std::vector<std::string>{"10:2", "10:2"}));
}

TEST_F(KartPlayerTest, AfterTheFinishTheKartDrivesItselfAroundTheTrack) {
    MakeCirclePath();
    // As the track samples them: every trackStep units, the first one step in.
    for (int d = TrackData::trackStep; d <= static_cast<int>(TrackData::trackLength); d += TrackData::trackStep)
        TrackData::trackWaypoints.push_back({6, 6, static_cast<float>(d) / TrackData::trackLength});
    // The first sample lies one step in and not at 0, so both ends are set from the samples
    // themselves.
    TrackData::trackFirstWaypointAlpha = TrackData::trackWaypoints.front().alpha;
    TrackData::trackLastWaypointAlpha = TrackData::trackWaypoints.back().alpha;
    // On the circle at its start, facing along it (+x).
    kart->transform().SetPosition({0, 0.5f, 100});
    kart->transform().SetRotation(Quat::Euler(0, 90, 0));
    Settle();
    // Progress is measured from here, as the kart need not start at exactly 0.
    const float start = player->trackProgression;
    player->isFinished = true;
    // Checking every second catches a kart that leaves the road and comes back, which a single
    // check at the end could miss.
    for (int second = 0; second < 6; ++second) {
        RunFrames(60);
        EXPECT_EQ(player->inputVerAxis, 1);
        const Vec3 p = kart->transform().Position();
        // The distance from the centre ignores height. A kart that did not steer would leave the
        // band after about 57 units, since the root of 100² + 57² is just over 115.
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 100, 15) << "after " << second + 1 << " s";
    }
    // Staying on the circle is not enough, as a kart standing still would do that too. A tenth of
    // a circle with radius 100 is about 63 units.
    EXPECT_GT(player->trackProgression - start, 0.1f);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(KartPlayerTest, CheatKeysWorkOnlyWithCheatsOn) {
    Data::cheats = false;
    int rockets = 0;
    KartLinks::spawnItemRocket = [&](const Vec3&, const Vec3&, const std::string&) { ++rockets; };
    input->SetKey("5", true);
    input->SetKey("[3]", true);
    // Both the press and the release get a frame with cheats off, because the two keys act at
    // different moments.
    RunFrames(1);
    input->SetKey("5", false);
    input->SetKey("[3]", false);
    RunFrames(1);
    EXPECT_TRUE(medals->updates.empty());
    EXPECT_EQ(rockets, 0);

    Data::cheats = true;
    input->SetKey("5", true);
    input->SetKey("[3]", true);
    RunFrames(1);
    EXPECT_EQ(medals->updates, std::vector<std::string>{"10:100"});
    EXPECT_EQ(rockets, 0);  // the number pad acts on release
    input->SetKey("5", false);
    input->SetKey("[3]", false);
    RunFrames(1);
    EXPECT_EQ(rockets, 1);
    // Letting go of "5" adds no second update, so that key acts on the press only.
    EXPECT_EQ(medals->updates.size(), 1u);
}

TEST_F(KartPlayerTest, SplitScreenRubberBandHelpsOnlyTheTrailingPlayer) {
    GameData::splitScreen = true;
    // A length of 120 makes the fractions easy to read: the other player at 0.5 is at 60 units,
    // and 0.25 puts this one at 30, so 30 behind.
    TrackData::trackLength = 120;
    player->playerID = 1;
    GameData::PlayerData& other = GameData::playerData[2];
    // Both players are on lap 1, so laps cancel out and only the progress on the track makes the
    // distance.
    other.playerControllerLaps = 1;
    other.playerControllerTrackProgression = 0.5f;
    other.playerControllerRacePosition = 2;
    struct Case {
        int position;
        float progression, handicap;
    };
    // Distances to the other: -15, -30, -60, +30 behind in place, -60 ahead in place.
    for (const Case& c : {Case{3, 0.375f, 0}, Case{3, 0.25f, 8}, Case{3, 0, 8}, Case{3, 0.75f, -8}, Case{1, 0, 0}}) {
        // The values are set anew in each round, as the frame before may have changed them.
        player->laps = 1;
        player->trackProgression = c.progression;
        player->racePosition = c.position;
        RunFrames(1);
        EXPECT_FLOAT_EQ(player->pRubberbandHandicap, c.handicap) << c.position << " at " << c.progression;
    }
}

}  // namespace
}  // namespace wk::game::test
