// The race order, the end of a race and pausing.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/Characters.h"
#include "unit/game/karts/KartFixture.h"

namespace wk::game::test {
namespace {

// Runs a race of three AI karts on a level built by the test, and checks ranking, finishing and
// pausing. SetUp creates the karts before StartRace, then points the record tables at the loaded
// globals. Ranking tests skip the driving: Place writes the progress values straight into a
// controller, and Order has the level sort the karts and returns the result as indices into
// `karts`.
class LevelRace : public KartFixture {
protected:
    void SetUp() override {
        KartFixture::SetUp();
        for (int i = 0; i < 3; ++i) karts.push_back(MakeKart(kCharacters[static_cast<size_t>(i)], "AI", {i * 5.0f, 0, 0}));
        level->levelLoaded = true;  // the test builds its own race
        level->StartRace();
        GameData::trackRecords = Data::GetGlobals()["TrackRecords"]->d();
        GameData::trackFinishPositions = Data::GetGlobals()["TrackFinishPositions"]->d();
    }
    void Place(int aKart, int aLaps, float aFraction, bool aHalfWay) {
        KartController& c = *karts[static_cast<size_t>(aKart)]->controller;
        c.laps = aLaps;
        c.trackProgression = aFraction;
        c.pBeenHalfWay = aHalfWay;
    }
    std::vector<int> Order() {
        level->UpdateKartPositionOrder();
        std::vector<int> out;
        // The list runs from the leader to the last kart. Matching by controller turns each entry
        // back into the index used by Place.
        for (const auto& c : GameData::kartPosition)
            for (size_t i = 0; i < karts.size(); ++i)
                if (karts[i]->controller.get() == c.get()) out.push_back(static_cast<int>(i));
        return out;
    }
    std::vector<KartScript*> karts;
};

TEST_F(LevelRace, TheOrderFollowsLapsAndProgression) {
    struct Case {
        const char* name;
        int laps[3];
        float fraction[3];
        bool halfWay[3];
        std::vector<int> order;
    };
    // In the second row kart 0 stands at 0.97 but has not been half way, so it has yet to cross
    // the start line. It counts as 0 and falls behind 0.02 and 0.01, which gives 1, 2, 0.
    const Case cases[] = {
        {"equal keys: the later kart ranks ahead", {1, 1, 0}, {0.25f, 0.25f, 0.1f}, {true, true, true}, {1, 0, 2}},
        {"before the line, 0.97 counts as 0", {0, 0, 0}, {0.97f, 0.02f, 0.01f}, {false, true, true}, {1, 2, 0}},
        {"two laps beat one lap and a bit", {2, 1, 0}, {0.1f, 0.9f, 0.5f}, {true, true, true}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) Place(i, c.laps[i], c.fraction[i], c.halfWay[i]);
        EXPECT_EQ(Order(), c.order) << c.name;
    }
    // Uses the order left by the last case, where kart 2 came last. Positions start at 1, and a
    // kart that is not in the list gives -1.
    EXPECT_EQ(LevelScript::FindPositionOfKartController(*karts[2]->controller), 3);
    GameData::kartPosition.clear();
    EXPECT_EQ(LevelScript::FindPositionOfKartController(*karts[2]->controller), -1);
}

TEST_F(LevelRace, EndingARaceSavesAndStopsTheRaceOnlyForOnePlayer) {
    Data::track = "CityTrack1";
    GameData::timeToBeat = 1000;
    LogCapture log;
    level->FinishRaceSplitScreen(1);
    EXPECT_EQ(level->levelState, LevelScript::gameState::RACE) << "the other player may still race";
    EXPECT_TRUE(level->acceptUserInput);
    EXPECT_TRUE(log.Contains("Finished RallyStage! Rallystage Time: "));
    EXPECT_TRUE(UserData::Store().HasKey(UserData::kSaveKey));

    // With cheats, Y ends a one-player race as a victory at once.
    Data::cheats = true;
    engine->Get<Input>()->SetKey("y", true);
    RunFrames(1);
    EXPECT_EQ(level->levelState, LevelScript::gameState::FINISHED);
    EXPECT_FALSE(level->acceptUserInput);
    EXPECT_FALSE(Data::pausingAllowed);
    // The instant victory also fills in the laps, so the player's data looks like that of a
    // completed race.
    EXPECT_EQ(GameData::playerData[0].playerControllerLaps, GameData::raceLaps);
}

TEST_F(LevelRace, UnpausingRestoresTheExactTimeScale) {
    // A scale other than 1 shows that the old value is restored and not simply reset to normal
    // speed.
    Time::SetTimeScale(0.5f);
    level->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Data::pause);
    level->UnPauseGame();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(Data::pause);
}

}  // namespace
}  // namespace wk::game::test
