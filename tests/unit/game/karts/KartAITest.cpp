// The computer driver: the rubber band against the leading human, the lanes
// it picks across the road, its item rules and a race it drives alone.
#include "game/karts/KartAI.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "KartFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/race/TrackManager.h"

namespace wk::game::test {
namespace {

class KartAITest : public KartFixture {
protected:
    void SetUp() override {
        KartFixture::SetUp();
        RegisterKartAI();
        KartLinks::spawnItemRocket = [this](const Vec3&, const Vec3&, const std::string&) { ++rockets; };
        KartLinks::spawnItemHoming = [this](const Vec3&, const Vec3&, const std::string&) { ++homings; };
    }

    KartAI* MakeAI(const std::string& aDriver, const Vec3& aPosition, float aProgression) {
        KartAI* ai = dynamic_cast<KartAI*>(MakeKart(aDriver, "AI", aPosition)->controller.get());
        EXPECT_NE(ai, nullptr);
        ai->trackProgression = aProgression;
        return ai;
    }

    // Waypoints every trackStep units along the circle path, wider on the left.
    void MakeCircleTrack() {
        MakeCirclePath();
        const int n = static_cast<int>(TrackData::trackLength) / TrackData::trackStep;
        for (int i = 1; i <= n; ++i) {
            TrackData::Waypoint w;
            w.leftWidth = 6;
            w.rightWidth = 4;
            w.alpha = static_cast<float>(i * TrackData::trackStep) / TrackData::trackLength;
            TrackData::trackWaypoints.push_back(w);
        }
        TrackData::trackFirstWaypointAlpha = TrackData::trackWaypoints.front().alpha;
        TrackData::trackLastWaypointAlpha = TrackData::trackWaypoints.back().alpha;
    }

    int rockets = 0;
    int homings = 0;
};

struct SpeedCase {
    float ahead;  // units the computer kart leads the human by
    int ownLaps, humanLaps;
    int position;
    float throttle, handicap;
};

TEST_F(KartAITest, RubberBandAgainstTheHuman) {
    // A power-of-two track length keeps the distances exact at the window's edges.
    TrackData::trackLength = 1024;
    KartAI* ai = MakeAI("Rhino", {0, 0, 0}, 0);
    const SpeedCase cases[] = {
        {0, 0, 0, 1, 1.5f, 6},          // close: bonus 10 - max(4, 2 x position)
        {-9, 0, 0, 3, 1.5f, 4},         //
        {5, 0, 0, 1, 1.5f, 6},          // 5 ahead is still close
        {-10, 0, 0, 1, 3, 0},           // 10 behind is far: -0.4 d - 4
        {6, 0, 0, 2, 3, -6.4f},         // just past the window ahead
        {-100, 0, 0, 5, 3, 15},         // far behind: bonus capped at 25
        {50, 0, 0, 1, 3, -14},          // far ahead: penalty capped at 10
        {-2, 1, 0, 4, 3, -18},          // a lap ahead counts a whole track length
        {2, 0, 1, 6, 3, 13},            // a lap behind
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ahead " << c.ahead << " laps " << c.ownLaps << "/" << c.humanLaps);
        GameData::playerData[0].playerControllerTrackProgression = 0.25f;
        GameData::playerData[0].playerControllerLaps = c.humanLaps;
        ai->trackProgression = 0.25f + c.ahead / 1024;
        ai->laps = c.ownLaps;
        ai->racePosition = c.position;
        ai->CalculateSpeed();
        EXPECT_FLOAT_EQ(ai->pAISpeed, c.throttle);
        EXPECT_NEAR(ai->pRubberbandHandicap, c.handicap, 1e-4);
    }

    // In split screen the better placed human is the reference, the second on a tie.
    GameData::splitScreen = true;
    ai->laps = 0;
    ai->racePosition = 1;
    ai->trackProgression = 0.5f;
    GameData::playerData[1].playerControllerTrackProgression = 0.5f;  // level with the kart
    GameData::playerData[2].playerControllerTrackProgression = 0.1f;  // far behind it
    for (auto [one, two, throttle] : {std::tuple{2, 1, 3.0f}, std::tuple{2, 2, 3.0f}, std::tuple{1, 2, 1.5f}}) {
        GameData::playerData[1].playerControllerRacePosition = one;
        GameData::playerData[2].playerControllerRacePosition = two;
        ai->CalculateSpeed();
        EXPECT_FLOAT_EQ(ai->pAISpeed, throttle) << one << " vs " << two;
    }
}

TEST_F(KartAITest, TankHammerOrHitKeepTheLastHandicap) {
    TrackData::trackLength = 1024;
    KartAI* ai = MakeAI("Rhino", {0, 0, 0}, 0.5f);
    ai->racePosition = 1;
    for (int which = 0; which < 3; ++which) {
        ai->pTankEquiped = which == 0;
        ai->pHammerEquiped = which == 1;
        ai->controllerState = which == 2 ? KartController::ControllerState::HITPUDDLE
                                         : KartController::ControllerState::RACING;
        ai->pAISpeed = 3;
        ai->pRubberbandHandicap = 7;
        ai->CalculateSpeed();
        EXPECT_FLOAT_EQ(ai->pAISpeed, 1) << which;
        EXPECT_FLOAT_EQ(ai->pRubberbandHandicap, 7) << which;
    }
}

TEST_F(KartAITest, LanesChangeInStepsWithinTheAIBorder) {
    MakeCircleTrack();
    KartAI* ai = MakeAI("Rhino", {0, 0, 100}, 0);
    const float border = TrackData::trackAIBorder;
    const int n = static_cast<int>(TrackData::trackWaypoints.size());
    float side = 0;  // which way the path's right points on the circle, found on the first side lane
    for (uint32_t seed : {1u, 2u, 3u}) {
        Random::Seed(seed);
        ai->pPathOffsetPercentage = 0.5f;
        ai->pWaypointsToPass = 2;
        ai->pTargetProgression = 0;
        int sinceChoice = 0, choices = 0, expectedGap = 2;
        for (int step = 0; step < 3 * n; ++step) {
            const int i = step % n;
            const float before = ai->pPathOffsetPercentage;
            ai->trackProgression = (static_cast<float>(i * TrackData::trackStep) + 1) / TrackData::trackLength;
            const int toPassBefore = ai->pWaypointsToPass;
            ai->UpdateSpecific();
            ++sinceChoice;
            const float lane = ai->pPathOffsetPercentage;
            ASSERT_EQ(ai->pTargetProgression, TrackData::trackWaypoints[static_cast<size_t>(i)].alpha) << step;
            if (ai->pWaypointsToPass > toPassBefore) {
                EXPECT_EQ(sinceChoice, expectedGap) << "a lane lasts the waypoints drawn for it";
                EXPECT_GE(ai->pWaypointsToPass, 10);
                EXPECT_LE(ai->pWaypointsToPass, 14);
                expectedGap = ai->pWaypointsToPass;
                sinceChoice = 0;
                ++choices;
            } else {
                ASSERT_EQ(lane, before) << "the lane holds between choices";
            }
            EXPECT_LE(std::abs(lane - before), 0.25f + 1e-6f);
            EXPECT_TRUE(std::any_of(KartAI::LANES.begin(), KartAI::LANES.end(),
                                    [&](float l) { return std::abs(l - lane) < 1e-6f; }))
                << lane;

            // The target sits across the road at the lane's fraction between the borders.
            const Vec3 t = ai->pTargetPosition;
            const float outward = std::sqrt(t.x * t.x + t.z * t.z) - 100;
            const float fromLeft = -6 * border + lane * 10 * border;
            if (side == 0 && std::abs(fromLeft) > 0.5f) side = outward * fromLeft > 0 ? 1.0f : -1.0f;
            // The path is a polygon of spline segments and the lane runs across its chord: allow 0.3.
            if (side != 0) {
                EXPECT_NEAR(outward, side * fromLeft, 0.3f) << "lane " << lane;
            }
            EXPECT_LE(std::abs(outward), 6 * border + 0.3f);
        }
        EXPECT_GE(choices, 3 * n / 14);
    }
    EXPECT_NE(side, 0) << "some lane away from the middle was chosen";
}

TEST_F(KartAITest, OneRocketChargeHitsEveryKartInLine) {
    KartAI* ai = MakeAI("Rhino", {0, 0, 0}, 0.1f);
    MakeAI("Pig", {0, 0, 10}, 0.2f);
    MakeAI("Cat", {0, 0, 25}, 0.3f);
    ai->items = {"Rocket", "Block"};
    ai->itemsCount = {1, 1};
    ai->UseItems();
    EXPECT_EQ(rockets, 2);
    EXPECT_EQ(ai->items, std::vector<std::string>{"Block"});
    EXPECT_GE(ai->pItemUseDelay, 4);
    EXPECT_LE(ai->pItemUseDelay, 8);
}

TEST_F(KartAITest, RocketOffLineIsKeptAndTheKartTurnsToTheTarget) {
    KartAI* ai = MakeAI("Rhino", {0, 0, 0}, 0.1f);
    KartAI* right = MakeAI("Pig", {10, 0, 20}, 0.2f);
    MakeAI("Cat", {0, 0, 25}, 0.3f);  // in line, but after the one that stopped the rule
    ai->items = {"Rocket"};
    ai->itemsCount = {1};
    ai->UseItems();
    EXPECT_EQ(rockets, 0);
    EXPECT_EQ(ai->items, std::vector<std::string>{"Rocket"});
    EXPECT_EQ(ai->itemsCount, std::vector<int>{1});
    EXPECT_FLOAT_EQ(ai->inputHorAxis, 2) << "steers right, limited to 2";

    right->transform().SetPosition({-10, 0, 20});
    ai->UseItems();
    EXPECT_FLOAT_EQ(ai->inputHorAxis, -2);

    // Slightly off line (about 3 degrees) still fires.
    right->transform().SetPosition({1, 0, 18});
    ai->UseItems();
    EXPECT_EQ(rockets, 2);
    EXPECT_TRUE(ai->items.empty());
}

TEST_F(KartAITest, RocketWithoutAQualifyingKartIsDiscarded) {
    struct Case {
        const char* what;
        Vec3 at;
        float progression;
        bool hit, tank;
    };
    const Case cases[] = {
        {"behind", {0, 0, 10}, 0.05f, false, false},
        {"level", {0, 0, 10}, 0.1f, false, false},
        {"out of reach", {0, 0, 36}, 0.2f, false, false},
        {"already hit", {0, 0, 10}, 0.2f, true, false},
        {"in a tank", {0, 0, 10}, 0.2f, false, true},
    };
    KartAI* ai = MakeAI("Rhino", {0, 0, 0}, 0.1f);
    KartAI* other = MakeAI("Pig", {0, 0, 10}, 0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        other->transform().SetPosition(c.at);
        other->trackProgression = c.progression;
        other->pGotHit = c.hit;
        other->pTankEquiped = c.tank;
        ai->items = {"Rocket"};
        ai->itemsCount = {1};
        ai->inputHorAxis = 0.5f;
        ai->UseItems();
        EXPECT_EQ(rockets, 0);
        EXPECT_TRUE(ai->items.empty());
        EXPECT_FLOAT_EQ(ai->inputHorAxis, 0.5f);
    }
    // The same kart in reach and in line is fired at.
    other->transform().SetPosition({0, 0, 10});
    other->trackProgression = 0.2f;
    other->pGotHit = other->pTankEquiped = false;
    ai->items = {"Rocket"};
    ai->itemsCount = {1};
    ai->UseItems();
    EXPECT_EQ(rockets, 1);
}

TEST_F(KartAITest, HomingOnlyBehindTheLeaderAndBalloonsInQuickSuccession) {
    KartAI* ai = MakeAI("Rhino", {0, 0, 0}, 0.1f);
    for (auto [position, fired] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{5, 2}}) {
        ai->racePosition = position;
        ai->items = {"Homing"};
        ai->itemsCount = {1};
        ai->UseItems();
        EXPECT_EQ(homings, fired) << position;
        EXPECT_TRUE(ai->items.empty());
    }

    ai->items = {"Balloon"};
    ai->itemsCount = {5};
    ai->UseItems();
    EXPECT_EQ(ai->itemsCount, std::vector<int>{4});
    EXPECT_GE(ai->pItemUseDelay, 0.5f);
    EXPECT_LE(ai->pItemUseDelay, 1);

    // Nothing is used outside RACING.
    ai->controllerState = KartController::ControllerState::HITROCKET;
    ai->pItemUseDelay = 0;
    ai->UseItems();
    EXPECT_EQ(ai->itemsCount, std::vector<int>{4});
    EXPECT_EQ(ai->pItemUseDelay, 0);
}

TEST_F(KartAITest, FreeItemsEveryOneAndAHalfSecondsAfterTheFirstCrate) {
    MakeCircleTrack();
    KartAI* ai = MakeAI("Rhino", TrackData::PathPoint(0), 0);
    GameData::kartPosition.emplace_back(ai);
    ai->pItemUseDelay = 1e6f;  // keep what arrives
    RunFrames(120);
    EXPECT_TRUE(ai->items.empty()) << "no free items before a real crate";
    ai->pGotFirstPickupCrate = true;
    ai->pItemPickupCheatTime = 0;
    RunFrames(80);  // 1.33 s
    EXPECT_TRUE(ai->items.empty());
    RunFrames(20);  // 1.67 s
    EXPECT_EQ(ai->items.size(), 1u);
    RunFrames(90);  // 3.17 s
    EXPECT_EQ(ai->items.size(), 2u);
}

// Seven computer karts and, in the human's seat, one more kart on the same
// lanes standing in for the leading human, for three laps of a real track.
TEST_F(KartAITest, SevenComputerKartsDriveThreeLapsOfCityTrack1) {
    KartController::RegisterDriverClass("KartPlayer", [](Object& o) { return o.AddComponent<KartAI>(); });
    LoadTrackRace("CityTrack1");
    ASSERT_EQ(TrackData::kartList.size(), 8u);
    ASSERT_FALSE(TrackData::trackWaypoints.empty());
    KartController* human = TrackData::kartList.back()->controller.get();
    ASSERT_EQ(human->object().name, "Kart" + Data::kartPlayerOne);

    LogCapture log;
    const float seconds = 3.4f * TrackData::trackLength / 33.0f;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); frame += 10) {
        GameData::playerData[0].playerControllerTrackProgression = human->trackProgression;
        GameData::playerData[0].playerControllerLaps = human->laps;
        RunFrames(10);
    }
    for (const Ref<KartScript>& k : TrackData::kartList) {
        KartController& c = *k->controller;
        SCOPED_TRACE(c.controllerCharacter);
        EXPECT_NE(dynamic_cast<KartAI*>(&c), nullptr);
        if (&c != human) {
            EXPECT_GE(c.laps, 3);
        }
        EXPECT_GT(k->transform().Position().y, TrackData::PathPoint(c.trackProgression).y - 5);
    }
    const int resets = log.Count("Reset Vehicle, pfiew!");
    EXPECT_LE(resets, 1) << "resets do not pile up";
    RecordProperty("resets", resets);
}

}  // namespace
}  // namespace wk::game::test
