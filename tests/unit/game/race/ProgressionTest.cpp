// Records, best positions and unlocks at the end of a race.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/SettingsStore.h"
#include "game/data/TextLoader.h"
#include "game/data/UserData.h"
#include "game/race/LevelScript.h"
#include "game/race/MedalsManager.h"
#include "game/ui/InterfaceScript.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

using M = MedalsManager;

// Checks what the end of a race changes: track records, best positions, unlocked drivers and
// tracks, and medals. SetUp boots to the menu and then loads small unlock tables over the shared
// data, so the expected unlocks can be worked out by hand. Finish stores a player's time and
// position and runs the record check, while the unlock tests call UnlockCharactersAndTracks
// directly with a result text. The results are read back from the static GameData tables and the
// interface's flags.
class Progression : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToMenu());
        // Loaded after booting so that these entries replace the ones in use. A win on CityTrack1
        // brings two tracks, and a win on CityTrack3 brings back only CityTrack1. The drivers at
        // 90 stars stay out of reach of the 25 used below.
        TextLoader::LoadText(
            "UnlockData_Begin\nCityTrack1 [#Tracks:[WesternTrack1, CityTrack3]]\nCityTrack3 [#Tracks:[CityTrack1]]\nUnlockData_End\n"
            "CharacterUnlockStars_Begin\nRhino 0\nCroc 0\nPig 0\nCat 10\nDog 20\nFlamingo 90\nGuineaPig 90\nBaboon 90\n"
            "Parrot 90\nCharacterUnlockStars_End\n",
            *Data::Shared);
        level = engine->CreateObject("Level")->AddComponent<LevelScript>();
        ui = engine->CreateObject("Interface")->AddComponent<InterfaceScript>();
        Scripts::interfaceScript = ui;
        Data::track = "CityTrack1";
        // The time to beat is a copy taken before the race. It stays put while Record() changes,
        // which the retry case relies on.
        GameData::timeToBeat = Record();
    }
    float& Record() { return (*GameData::trackRecords)["CityTrack1"]->f(); }
    int& Best() { return (*GameData::trackFinishPositions)["CityTrack1"]->i(); }
    int Medal(int n) { return (*GameData::medalProgression)["Medal" + std::to_string(n)]->i(); }
    // The check reads its input from playerData, so time and position must be stored before it
    // runs.
    void Finish(int aPlayer, float aTime, int aPosition) {
        GameData::playerData[aPlayer].playerControllerRaceTime = aTime;
        GameData::playerData[aPlayer].playerControllerRacePosition = aPosition;
        level->CheckTrackRecordBeaten(aPlayer);
    }
    LevelScript* level = nullptr;
    InterfaceScript* ui = nullptr;
};

TEST_F(Progression, RecordsFallOnlyBelowTheTimeToBeatAndPositionsOnlyImprove) {
    const float toBeat = GameData::timeToBeat;
    // 9 is a poor position, so the 6 that follows counts as an improvement even though the equal
    // time sets no record.
    Best() = 9;
    Finish(0, toBeat, 6);
    EXPECT_EQ(Record(), toBeat) << "an equal time is no record";
    EXPECT_TRUE(GameData::setTrackRecords.empty());
    EXPECT_EQ(Best(), 6);

    Finish(0, toBeat - 10, 5);
    EXPECT_EQ(Record(), toBeat - 10);
    EXPECT_EQ(GameData::setTrackRecords, std::vector<std::string>{"CityTrack1"});
    EXPECT_EQ(Medal(M::BEATALLTIMES), 1);
    EXPECT_EQ(Best(), 5);

    // Time and position are judged separately: the faster time is kept as the record, while place
    // 7 does not replace the better 5.
    Finish(0, toBeat - 20, 7);
    EXPECT_EQ(Record(), toBeat - 20);
    EXPECT_EQ(GameData::setTrackRecords.size(), 1u) << "the track is listed once";
    EXPECT_EQ(Best(), 5);

    // A retry still compares with the old time to beat, but a slower time
    // than the newer record does not replace it.
    Finish(0, toBeat - 15, 4);
    EXPECT_EQ(Record(), toBeat - 20);
}

TEST_F(Progression, InSplitScreenOnlyTheFirstFinisherCounts) {
    // Two players are already marked as finished, so player 2 is not the first one in. A time of 1
    // and first place would beat both stored values if they counted.
    GameData::playerData[1].playerControllerIsFinished = true;
    GameData::playerData[2].playerControllerIsFinished = true;
    Best() = 9;
    Finish(2, 1, 1);
    EXPECT_EQ(Best(), 9);
    EXPECT_NE(Record(), 1);
}

TEST_F(Progression, StarsUnlockDriversInOrderWhateverTheResult) {
    GameData::unlockedCharacters = {"Rhino", "Croc", "Pig"};
    GameData::unlockedTracks = {"CityTrack1", "WesternTrack1"};
    GameData::stars = 25;  // Cat at 10 and Dog at 20
    LogCapture log;
    // 25 stars pass the thresholds 10 and 20, so Cat and Dog join in table order. A defeat does
    // not hold drivers back, but it brings no tracks: CityTrack3 stays locked, though a win here
    // would open it.
    level->UnlockCharactersAndTracks("CityTrack1", "Defeat");
    EXPECT_EQ(GameData::unlockedCharacters, (std::vector<std::string>{"Rhino", "Croc", "Pig", "Cat", "Dog"}));
    EXPECT_TRUE(ui->carUnlocked);
    EXPECT_FALSE(ui->trackUnlocked);
    EXPECT_TRUE(log.Contains("Unlocked new character! Cat"));
    EXPECT_EQ(Medal(M::LOSE1RACE), 1);
    EXPECT_EQ(Medal(M::WIN1RACE), 0);
    EXPECT_EQ(GameData::unlockedTracks, (std::vector<std::string>{"CityTrack1", "WesternTrack1"}));
}

TEST_F(Progression, AWinUnlocksItsTracksAndReportsFourMedals) {
    GameData::unlockedTracks = {"CityTrack1"};
    // The new tracks are appended in the order the table lists them, after those already unlocked.
    level->UnlockCharactersAndTracks("CityTrack1", "Victory");
    EXPECT_EQ(GameData::unlockedTracks, (std::vector<std::string>{"CityTrack1", "WesternTrack1", "CityTrack3"}));
    EXPECT_TRUE(ui->trackUnlocked);
    EXPECT_EQ(Medal(M::WIN1RACE), 1);
    // The next two medals take the number unlocked so far, three tracks and three drivers, while
    // the hundred-wins medal grows by one per victory.
    EXPECT_EQ(Medal(M::ALLTRACKS), 3);
    EXPECT_EQ(Medal(M::ALLCHARACTERS), 3);
    EXPECT_EQ(Medal(M::WIN100RACES), 1);

    // Cleared by hand, since the flag is still set from the first win and would hide whether the
    // second one sets it.
    ui->trackUnlocked = false;
    LogCapture log;
    Data::track = "CityTrack3";
    level->UnlockCharactersAndTracks("CityTrack3", "Victory");
    EXPECT_FALSE(ui->trackUnlocked) << "everything it unlocks was unlocked";
    EXPECT_FALSE(log.Contains("Unlocked new rallystage!"));
    EXPECT_EQ(Medal(M::WIN100RACES), 2);
}

TEST_F(Progression, RacedTracksAreMatchedBySubstring) {
    // The stored name contains "CityTrack1", so that track counts as present and nothing is added.
    // "CityTrack3" is not part of it and is appended, even though the race was a defeat.
    GameData::WonTracks = {"OldCityTrack1Name"};
    level->UnlockCharactersAndTracks("CityTrack1", "Defeat");
    EXPECT_EQ(GameData::WonTracks.size(), 1u);
    Data::track = "CityTrack3";
    level->UnlockCharactersAndTracks("CityTrack3", "Defeat");
    EXPECT_EQ(GameData::WonTracks.back(), "CityTrack3");
}

}  // namespace
}  // namespace wk::game

namespace wk::game {
namespace {

// The shipped tables, played as a new player would: a good race brings two
// or three stars (alternately) and every other race is a win, on the
// newest track not won yet.
class ShippedProgression : public test::GameFixture {};

TEST_F(ShippedProgression, ANewPlayerUnlocksSomethingEveryFewRacesAndAllInAboutTwenty) {
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(GameData::unlockedCharacters.size(), 3u);
    EXPECT_EQ(GameData::unlockedTracks.size(), 3u);
    auto* level = engine->CreateObject("Level")->AddComponent<LevelScript>();
    Scripts::interfaceScript = engine->CreateObject("Interface")->AddComponent<InterfaceScript>();
    std::vector<std::string> won;
    int race = 0, lastUnlock = 0, longestWait = 0;
    // The limit of 40 races ends the loop even if the tables never unlock everything; the size
    // checks below then fail instead of the test hanging.
    while ((GameData::unlockedCharacters.size() < 9 || GameData::unlockedTracks.size() < 9) && race < 40) {
        ++race;
        const bool win = race % 2 == 0;
        // The first track is the fallback once everything is won. The loop below does not stop at
        // a match, so the last track without a win, the newest, is the one raced.
        std::string track = GameData::unlockedTracks.front();
        for (const std::string& t : GameData::unlockedTracks)
            if (std::find(won.begin(), won.end(), t) == won.end()) track = t;
        // Odd races add 2 stars and even ones 3, so two races bring 5 and twenty bring 50.
        GameData::stars += race % 2 ? 2 : 3;
        // Drivers and tracks are summed, so either kind ends a wait, and several unlocks in one
        // race count as one event.
        const size_t before = GameData::unlockedCharacters.size() + GameData::unlockedTracks.size();
        Data::track = track;
        level->UnlockCharactersAndTracks(track, win ? "Victory" : "Defeat");
        if (win) won.push_back(track);
        if (GameData::unlockedCharacters.size() + GameData::unlockedTracks.size() > before) {
            // lastUnlock starts at 0, so the wait before the very first unlock is measured too: a
            // first unlock in race 2 gives 2.
            longestWait = std::max(longestWait, race - lastUnlock);
            lastUnlock = race;
        }
    }
    EXPECT_EQ(GameData::unlockedCharacters.size(), 9u);
    EXPECT_EQ(GameData::unlockedTracks.size(), 9u);
    EXPECT_GE(race, 15) << "not everything at once";
    EXPECT_LE(race, 30);
    EXPECT_LE(longestWait, 3) << "something new every one to three races";
}

TEST_F(ShippedProgression, ALostRacesUnlocksReachStorageWhenTheGameQuits) {
    ASSERT_TRUE(BootToMenu());
    auto* level = engine->CreateObject("Level")->AddComponent<LevelScript>();
    Scripts::interfaceScript = engine->CreateObject("Interface")->AddComponent<InterfaceScript>();
    // Reads the store afresh on each call, so the same lambda shows the save before and after
    // quitting.
    auto stored = [] { return UserData::Store().GetString(UserData::kSaveKey, ""); };
    Data::track = "CityTrack1";
    GameData::stars = 7;  // Cat's threshold
    level->UnlockCharactersAndTracks("CityTrack1", "Defeat");
    EXPECT_EQ(stored().find("Cat"), std::string::npos) << "saved only at the next save";
    // The unlock changed memory only. Quitting is what writes it out, so progress from a lost race
    // survives without another save in between.
    engine->NotifyQuit();
    EXPECT_NE(stored().find("UnlockedCharacters [Rhino,Croc,Pig,Cat]"), std::string::npos) << stored();
    // The medal for losing a race belongs to the same save, next to the new driver.
    EXPECT_NE(stored().find("#Medal2:1"), std::string::npos);
}

}  // namespace
}  // namespace wk::game
