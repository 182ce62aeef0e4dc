// Crates, stars and the item choice, on the flat test ground.
#include <gtest/gtest.h>

#include "KartFixture.h"
#include "game/race/ItemManager.h"
#include "game/race/ItemTables.h"
#include "game/race/PickupItem.h"
#include "game/race/PickupsManager.h"

namespace wk::game::test {

class Pickups : public KartFixture {
protected:
    void SetUp() override {
        KartFixture::SetUp();
        // The manager's state is static, so stars counted by one test would otherwise show up in
        // the next.
        PickupsManager::ResetForTests();
        ItemManager::Initialize();
    }
    Object* Crate(const Vec3& anAt = {0, 0, 0}) { return PickupsManager::createPickupItem(anAt + Vec3{0, 1, 0}, "PickupItem01"); }
    // A kart standing still at a point, in second place of the race.
    KartScript* KartAt(const std::string& aDriver, const std::string& aController, const Vec3& anAt) {
        KartScript* k = MakeKart(aDriver, aController, anAt);
        // Items are drawn from a table by race position, so a kart needs a valid place before it
        // touches a crate.
        k->controller->racePosition = 2;
        return k;
    }
};

TEST_F(Pickups, CratesServeKartsByDistanceAndTable) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> karts;  // controller, distance from the crate
        int heldBefore;
        bool finished;
        std::vector<size_t> expectedItems;  // items held after the frame, per kart
    } cases[] = {
        {"a human 3.0 away collects", {{"Player", 3.0f}}, 0, false, {1}},
        {"a computer 3.0 away does not", {{"AI", 3.0f}}, 0, false, {0}},
        {"a computer 1.5 away collects", {{"AI", 1.5f}}, 0, false, {1}},
        {"two karts in one frame both collect", {{"Player", 1.0f}, {"AI", 1.5f}}, 0, false, {1, 1}},
        {"a full store gets nothing", {{"Player", 1.0f}}, 3, false, {3}},
    };
    // Each case at its own crate, far from the others.
    const char* drivers[] = {"Rhino", "Croc"};
    // The cases stand at x = -90, -30, 30, 90 and 150, so karts left over from one case cannot
    // reach the crate of another.
    float x = -150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 60;
        Object* crate = Crate({x, 0, 0});
        ASSERT_NE(crate, nullptr);
        std::vector<KartScript*> karts;
        for (size_t i = 0; i < c.karts.size(); ++i) {
            // Karts alternate between the two sides of the crate. In the two-kart case they stand
            // at +1.0 and -1.5, so 2.5 apart instead of inside each other.
            const float side = i % 2 ? -1.0f : 1.0f;
            karts.push_back(KartAt(drivers[i], c.karts[i].first, {x + side * c.karts[i].second, 0, 0}));
            for (int h = 0; h < c.heldBefore; ++h) {
                karts.back()->controller->items.push_back("Turbo");
                karts.back()->controller->itemsCount.push_back(1);
            }
        }
        RunFrames(1);
        for (size_t i = 0; i < karts.size(); ++i) EXPECT_EQ(karts[i]->controller->items.size(), c.expectedItems[i]);
        // A kart with three items gets nothing but still uses up the crate, so that case counts as
        // touched although its item count stays the same.
        const bool touched = c.expectedItems[0] > static_cast<size_t>(c.heldBefore) || c.heldBefore == 3;
        EXPECT_EQ(crate->FindChild("PickupItem")->activeSelf(), !touched) << "a touched crate hides";
        if (!touched || c.heldBefore == 3) continue;
        // With the first frame this makes 28, just short of the 30 frames in half a second. Six
        // more pass that mark, and the kart, still standing there, collects again.
        RunFrames(27);
        EXPECT_EQ(karts[0]->controller->items.size(), c.expectedItems[0]) << "nothing before half a second";
        RunFrames(6);
        EXPECT_EQ(karts[0]->controller->items.size(), c.expectedItems[0] + 1) << "the crate is back after it";
    }
}

TEST_F(Pickups, ItemsEnterWithTheirUsesAndAFinishedHumanDrawsFromTheComputerTable) {
    KartController& c = *MakeKart("Rhino", "Player")->controller;
    c.racePosition = 1;
    // Position 1 of each table, narrowed to one item to see which table was read.
    Dict& shared = *Data::Shared;
    // Replaces the item list for first place by a list with a single entry, so the random draw can
    // have only one result.
    auto only = [&](const char* aTable, const char* anItem) {
        auto list = DicEntry::MakeList();
        list->l()->push_back(DicEntry::Make(anItem));
        (*(*shared[aTable]->d())["1"]->d()).Set("Items", list);
    };
    only("PlayerPickupItem", "Balloon");
    only("PickupItem", "Tank");
    c.hitPickupItem();
    ASSERT_EQ(c.items.front(), "Balloon");
    EXPECT_EQ(c.itemsCount.front(), 5) << "a balloon has five uses";
    c.isFinished = true;
    c.hitPickupItem();
    // The tank is at the front although the balloon came first, so new items enter at the front of
    // the list.
    EXPECT_EQ(c.items.front(), "Tank") << "a finished human draws from the computer table";
    EXPECT_EQ(c.itemsCount.front(), 1);
}

TEST_F(Pickups, StarsAreForHumansAndCountOnlyBeforeTheFinish) {
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<Object> star = PickupsManager::createPickupStar({0, 1, 0}, "PickupStar01");
    ASSERT_NE(star, nullptr);
    KartAt("Croc", "AI", {1, 0, 0});
    RunFrames(2);
    EXPECT_TRUE(star) << "a computer kart leaves the star";
    EXPECT_EQ(PickupsManager::starsCollected, 0);

    KartScript* human = KartAt("Rhino", "Player", {-1, 0, 0});
    RunFrames(2);
    EXPECT_FALSE(star);
    EXPECT_EQ(PickupsManager::starsCollected, 1);
    EXPECT_EQ(SoundCount("Interface/Star"), 1);

    level->levelState = LevelScript::gameState::FINISHED;
    // The star is placed where the human's kart is now, so it is touched for certain even if the
    // kart has moved a little.
    PickupsManager::createPickupStar(human->transform().Position() + Vec3{0, 1, 0}, "PickupStar02");
    RunFrames(2);
    EXPECT_EQ(PickupsManager::starsCollected, 1) << "nothing is counted once the race is FINISHED";
    EXPECT_EQ(SoundCount("Interface/Star"), 1) << "and nothing plays";
    EXPECT_EQ(engine->Find("PickupStar02"), nullptr) << "but the star is gone";

    GameData::stars = 4;
    // Adds the one star collected before the finish to the 4 in store.
    PickupsManager::CalculateTotalStars();
    EXPECT_EQ(GameData::stars, 5);
}

TEST_F(Pickups, MarkersHighAboveTheGroundGetNothing) {
    // Heights of 19 and 21 lie on either side of the limit for finding ground below a marker.
    EXPECT_NE(PickupsManager::createPickupItem({0, 19, 0}, "PickupItem01"), nullptr);
    EXPECT_EQ(PickupsManager::createPickupItem({5, 21, 0}, "PickupItem02"), nullptr);
    EXPECT_EQ(PickupsManager::createPickupStar({5, 21, 0}, "PickupStar01"), nullptr);
}

TEST_F(Pickups, ItemTablesAreCheckedWhenTheSharedTextIsRead) {
    const std::string good = content::ReadAsset("SharedData.txt");
    // The unchanged text must pass first, so that an error below can come only from the edit made
    // there.
    ASSERT_NO_THROW(ItemTables::Check(*Data::Shared, "SharedData.txt"));
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"3 [#Items:[Rocket, Homing, Balloon, Hammer, Turbo]]", "3 [#Items:[Rocket, Rockit]]",
         "SharedData.txt: key PickupItem/3/Items: unknown item \"Rockit\""},
        {"8 [#Items:[Turbo, Turbo, Tank, Tank, Homing]]\n", "",
         "SharedData.txt: key PlayerPickupItem/8/Items: the key is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string text = good;
        const size_t at = text.find(c.from);
        // If the shared text no longer holds the line to edit, the test stops here with a clear
        // failure and not with an exception from replace.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        try {
            // The check runs as part of reading the text, so bad data is refused here and not at
            // the first draw from a crate.
            Data::Init(content::ReadAsset("Globals.txt"), text);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            // Only a part of the message is compared, so text around it may change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace wk::game::test

namespace wk::game::test {

TEST_F(Pickups, TheRaceEndAddsTheRaceStarsToTheTotalOfAOnePlayerRaceOnly) {
    Data::track = "CityTrack1";  // a track with a stored record
    // The race end works with the records and finish positions of the current track, so both are
    // loaded before it is called.
    GameData::trackRecords = Data::GetGlobals()["TrackRecords"]->d();
    GameData::trackFinishPositions = Data::GetGlobals()["TrackFinishPositions"]->d();
    GameData::stars = 10;
    PickupsManager::starsCollected = 3;
    level->FinishRaceSplitScreen(1);
    EXPECT_EQ(GameData::stars, 10) << "a split-screen end adds nothing";
    // The three stars are still waiting after the split-screen end, so the total goes from 10 to
    // 13.
    level->FinishRace(0);
    EXPECT_EQ(GameData::stars, 13);
    PickupsManager::starsCollected = 2;
    // A lost race pays out its stars too: 13 and the new 2 make 15.
    level->FailRace(0);
    EXPECT_EQ(GameData::stars, 15);
}

}  // namespace wk::game::test
