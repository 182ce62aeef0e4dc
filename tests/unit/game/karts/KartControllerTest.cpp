// The race participant: timed states and refusals, laps and the finish
// list, resets, item draws and item uses.
#include <cmath>
#include <functional>
#include <set>

#include "KartFixture.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/race/MedalsManager.h"

namespace wk::game::test {
namespace {

using State = KartController::ControllerState;

// Runs the race participant on whole karts: the tests make karts, call the controller's hit and
// equip methods or move the transform, step frames, then read back state, timers, sounds and log
// lines. State times, lap progress and places move on as frames run, so the number of frames
// between two calls is part of what is tested. GameData, TrackData and KartLinks are shared
// globals: a test that needs a path, a lap count or spawn hooks sets them up before the steps that
// use them.
class KartRace : public KartFixture {};

TEST_F(KartRace, EveryTimedStateHasItsHandicapLengthAndDriving) {
    struct Case {
        const char* what;
        std::function<void(KartController&)> enter;
        State state;
        float handicap;
        float seconds;
        bool driverRuns;
    };
    // Hazard and tornado take control from the driver, while rocket and hammer leave its updates
    // running. The handicap is the value right after entry, before any fading.
    const std::vector<Case> cases = {
        {"turbo pad", [](KartController& c) { c.hitTurboPad(); }, State::HITTURBOPAD, 30, 2, true},
        {"turbo item", [](KartController& c) { c.equipItemTurbo(); }, State::HITTURBOPAD, 30, 2, true},
        {"puddle", [](KartController& c) { c.hitPuddle("PuddleWater001"); }, State::HITPUDDLE, -30, 0.5f, true},
        {"hazard", [](KartController& c) { c.hitHazard("HazardOil001"); }, State::HITHAZARD, 0, 1, false},
        {"tornado", [](KartController& c) { c.hitItemTornado(); }, State::HITTORNADO, 0, 1, false},
        {"rocket", [](KartController& c) { c.hitItemRocket(); }, State::HITROCKET, 0, 1, true},
        {"hammer", [](KartController& c) { c.hitItemHammer(); }, State::HITHAMMER, 0, 1, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Karts of earlier cases stay in the scene, so each new one stands 8 units further along
        // x.
        KartScript* k = MakeKart("Rhino", "Player", {static_cast<float>(i++) * 8, 0, 0});
        Settle();
        KartController& kc = *k->controller;
        c.enter(kc);
        EXPECT_EQ(kc.controllerState, c.state);
        EXPECT_FLOAT_EQ(kc.pSpeedHandicap, c.handicap);
        // Read after entering the state, so that only updates made during the state count.
        int updates = Driver(k).driverUpdates;
        double start = Now();
        // 300 frames are 5 s, well past the longest state of 2 s. A state can end only on a frame,
        // hence the tolerance of one and a half frames below.
        ASSERT_TRUE(RunUntil([&] { return kc.controllerState == State::RACING; }, 300));
        EXPECT_NEAR(Now() - start, c.seconds, 1.5 * kFrame);
        EXPECT_EQ(Driver(k).driverUpdates > updates, c.driverRuns);
        EXPECT_FLOAT_EQ(kc.pSpeedHandicap, 0);
        EXPECT_FALSE(kc.pGotHit);
    }
}

TEST_F(KartRace, TurboBonusFadesInItsLastSecondAndGivesWayToTankAndHammer) {
    KartScript* k = MakeKart();
    KartController& c = *k->controller;
    c.hitTurboPad();
    RunFrames(30);
    EXPECT_FLOAT_EQ(c.pSpeedHandicap, 30);
    // 30 frames leave 1.5 s of the boost and the full 30. 45 more leave 0.75 s, inside the fading
    // last second, so the value must lie strictly between 0 and 30.
    RunFrames(45);
    EXPECT_GT(c.pSpeedHandicap, 0);
    EXPECT_LT(c.pSpeedHandicap, 30);

    KartScript* t = MakeKart("Pig", "AI", {10, 0, 0});
    t->controller->equipItemTank();
    t->controller->equipItemHammer();
    t->controller->hitTurboPad();
    // The boost covers the tank and hammer bonuses while it lasts; they show only once the kart is
    // back in RACING.
    RunUntil([&] { return t->controller->controllerState == State::RACING; });
    EXPECT_FLOAT_EQ(t->controller->pSpeedHandicap, 2) << "the hammer bonus wins over the tank's";
    // The handicap must be 0 here, so the hammer's bonus has to be over by the time the tank runs
    // out.
    RunUntil([&] { return !t->controller->pTankEquiped; });
    EXPECT_FLOAT_EQ(t->controller->pSpeedHandicap, 0);
    // Gives the kart script one more frame to follow the end of the tank before its own state is
    // read.
    RunFrames(1);
    EXPECT_EQ(t->kartState, KartScript::KartState::DEFAULT);
}

TEST_F(KartRace, HitsAreRefusedByTankRunningHitsAndImmunity) {
    struct Case {
        const char* what;
        std::function<void(KartController&)> before;
        std::function<void(KartController&)> hit;
        State state;  // after the hit
    };
    auto rocket = [](KartController& c) { c.hitItemRocket(); };
    auto hazard = [](KartController& c) { c.hitHazard("HazardOil001"); };
    auto tank = [](KartController& c) { c.equipItemTank(); };
    // The rows give the order of precedence. A tank refuses every hit listed but still takes a
    // turbo pad, and a running hit keeps its state against another hit or a turbo item. A puddle
    // is weaker: a rocket or a turbo pad replaces it, and a running turbo refuses it.
    const std::vector<Case> cases = {
        {"rocket during tank", tank, rocket, State::RACING},
        {"hammer during tank", tank, [](KartController& c) { c.hitItemHammer(); }, State::RACING},
        {"tornado during tank", tank, [](KartController& c) { c.hitItemTornado(); }, State::RACING},
        {"hazard during tank", tank, hazard, State::RACING},
        {"puddle during tank", tank, [](KartController& c) { c.hitPuddle("PuddleWater001"); }, State::RACING},
        {"turbo pad during tank", tank, [](KartController& c) { c.hitTurboPad(); }, State::HITTURBOPAD},
        {"rocket during hazard", hazard, rocket, State::HITHAZARD},
        {"hazard during rocket", rocket, hazard, State::HITROCKET},
        {"turbo item during rocket", rocket, [](KartController& c) { c.equipItemTurbo(); }, State::HITROCKET},
        {"puddle during turbo", [](KartController& c) { c.hitTurboPad(); },
         [](KartController& c) { c.hitPuddle("PuddleWater001"); }, State::HITTURBOPAD},
        {"rocket during puddle", [](KartController& c) { c.hitPuddle("PuddleWater001"); }, rocket, State::HITROCKET},
        {"turbo pad during puddle", [](KartController& c) { c.hitPuddle("PuddleWater001"); },
         [](KartController& c) { c.hitTurboPad(); }, State::HITTURBOPAD},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KartScript* k = MakeKart("Rhino", "Player", {static_cast<float>(i++) * 8, 0, 0});
        c.before(*k->controller);
        // Three frames are 0.05 s, far less than the shortest state of 0.5 s, so the first effect
        // is still running when the second arrives.
        RunFrames(3);
        c.hit(*k->controller);
        EXPECT_EQ(k->controller->controllerState, c.state);
    }

    // A spent hazard protects for 3 s of racing.
    KartScript* k = MakeKart("Rhino", "Player", {0, 0, 40});
    hazard(*k->controller);
    RunUntil([&] { return k->controller->controllerState == State::RACING; });
    RunFrames(60);
    hazard(*k->controller);
    EXPECT_EQ(k->controller->controllerState, State::RACING);
    // 60 + 125 = 185 frames are about 3.08 s of racing, just past the 3 s of protection, so this
    // hazard takes hold where the one after 60 frames did not.
    RunFrames(125);
    hazard(*k->controller);
    EXPECT_EQ(k->controller->controllerState, State::HITHAZARD);
    EXPECT_EQ(k->kartState, KartScript::KartState::SKID);
}

TEST_F(KartRace, TurboPadRefiresEveryHalfSecondButCountsTheMedalOnlyWhenNearlySpent) {
    GameData::medalProgression = Data::GetGlobals()["MedalProgression"]->d();
    // A reference into the progression table, so it shows later counts without another lookup.
    int& progress = (*GameData::medalProgression)["Medal6"]->i();
    Scripts::medalsManager = std::make_shared<MedalsManager>();
    KartScript* k = MakeKart();
    KartController& c = *k->controller;
    c.hitTurboPad();
    EXPECT_EQ(progress, 1);
    RunFrames(10);
    c.hitTurboPad();
    EXPECT_LT(c.pStateTurboPadTime, 2) << "refused while more than 1.5 s are left";
    // 10 + 25 = 35 frames use up 0.58 s and leave 1.42 s, below the 1.5 s limit, so the pad fires
    // again and refills the timer to 2 s. After only 10 frames 1.83 s were left.
    RunFrames(25);
    c.hitTurboPad();
    EXPECT_FLOAT_EQ(c.pStateTurboPadTime, 2);
    EXPECT_EQ(progress, 1) << "the previous boost had more than 0.5 s left";
    // 100 frames leave about 0.33 s of the refilled boost, below the 0.5 s the medal asks for, so
    // this pad is counted as well.
    RunFrames(100);
    c.hitTurboPad();
    EXPECT_EQ(progress, 2);
    // The nitro flag of the first player is read after a frame has run, not straight after the
    // hit.
    RunFrames(1);
    EXPECT_TRUE(GameData::playerData[0].playerControllerNitroEnabled);
}

TEST_F(KartRace, LapsCountAtTheLineAfterHalfWayAndTheLastLapHasItsJingle) {
    MakeCirclePath();
    // Starts shortly before the line, so that the first visit beyond it is the start crossing and
    // opens lap 1.
    KartScript* k = MakeKart("Rhino", "Player", TrackData::PathPoint(0.97f));
    KartController& c = *k->controller;
    LogCapture log;
    // Jumps the kart to a point of the path and runs one frame, so that progression sees each
    // point in turn.
    auto visit = [&](float anAlpha) {
        k->transform().SetPosition(TrackData::PathPoint(anAlpha));
        RunFrames(1);
    };
    visit(0.004f);
    EXPECT_EQ(c.laps, 1) << "the start crossing";
    EXPECT_EQ(SoundCount("Interface/Lap"), 1);
    visit(0.3f);
    visit(0.004f);
    EXPECT_EQ(c.laps, 1) << "no lap without passing half way";
    for (int lap = 2; lap <= 3; ++lap) {
        // The 0.504 visit is what makes the next crossing count; it lies just beyond half way.
        visit(0.25f);
        visit(0.504f);
        visit(0.75f);
        visit(0.004f);
        EXPECT_EQ(c.laps, lap);
    }
    EXPECT_EQ(SoundCount("Jingles/FinalLap"), 1);
    // One lap sound each for the start crossing and for laps 2 and 3. The jingle comes on top of
    // it for lap 3.
    EXPECT_EQ(SoundCount("Interface/Lap"), 3);
    ASSERT_GE(sounds.size(), 3u);
    bool silenced = false;
    for (const KartSound& s : sounds)
        silenced |= s.kind == KartSound::Kind::MusicVolume && s.name == "GameMusic" && s.volume == 0;
    EXPECT_TRUE(silenced);
    sounds.clear();
    // The music stays silent for 3 s during the jingle. The two extra frames step past that point,
    // and the return to 0.6 must be the only sound call in between.
    RunFrames(60 * 3 + 2);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].kind, KartSound::Kind::MusicVolume);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.6f);

    float lapTimes = c.raceTime;
    EXPECT_GT(lapTimes, 0);
    // 0.75 is left out this time: passing half way is enough for the lap to count.
    visit(0.25f);
    visit(0.504f);
    visit(0.004f);
    EXPECT_EQ(c.laps, 4);
    EXPECT_TRUE(c.isFinished);
    EXPECT_TRUE(log.Contains("犀牛伯特 is Finished"));
    float finishTime = c.raceTime;
    ASSERT_EQ(GameData::finishList.size(), 1u);
    // The list is keyed by finishing time, so the key must equal the raceTime the controller kept.
    EXPECT_EQ(GameData::finishList.begin()->first, finishTime);

    // Finished: laps go on, the times stay, no lap sound.
    sounds.clear();
    visit(0.25f);
    visit(0.504f);
    visit(0.004f);
    EXPECT_EQ(c.laps, 5);
    EXPECT_EQ(c.raceTime, finishTime);
    EXPECT_EQ(SoundCount("Interface/Lap"), 0);
}

TEST_F(KartRace, EqualFinishingTimesAreKeptApartByArrival) {
    MakeCirclePath();
    // With one lap, the first crossing after half way ends the race.
    GameData::raceLaps = 1;
    KartScript* a = MakeKart("Rhino", "AI", TrackData::PathPoint(0.004f));
    KartScript* b = MakeKart("Cat", "AI", TrackData::PathPoint(0.004f) + Vec3(0, 0, 3));
    auto visit = [&](float anAlpha) {
        a->transform().SetPosition(TrackData::PathPoint(anAlpha));
        b->transform().SetPosition(TrackData::PathPoint(anAlpha) + Vec3(0, 0, 3));
        RunFrames(1);
    };
    visit(0.004f);
    visit(0.504f);
    // Two karts that cross together get the same time; a third already holds it.
    GameData::finishList[a->controller->raceTime + (a->controller->lapTime + kFrame)] = nullptr;
    visit(0.004f);
    ASSERT_TRUE(a->controller->isFinished && b->controller->isFinished);
    float first = a->controller->raceTime, second = b->controller->raceTime;
    EXPECT_NEAR(second - first, 0.01f, 1e-5f);
    ASSERT_EQ(GameData::finishList.size(), 3u);
    // The list is ordered by time, so walking it gives the order of arrival: the seeded entry,
    // then a, then b, each tie moved on by about 0.01 s.
    auto it = GameData::finishList.begin();
    EXPECT_EQ(it->second.get(), nullptr);
    EXPECT_EQ((++it)->second.get(), a->controller.get());
    EXPECT_EQ((++it)->second.get(), b->controller.get());
}

TEST_F(KartRace, FinishersArePlacedInTheirFinishOrder) {
    MakeCirclePath();
    GameData::raceLaps = 1;
    KartScript* a = MakeKart("Rhino", "AI", TrackData::PathPoint(0.004f));
    KartScript* b = MakeKart("Cat", "AI", TrackData::PathPoint(0.004f) + Vec3(0, 0, 3));
    // Lists b first, against the order in which the two will finish, so a place taken from this
    // list would show up as wrong.
    TrackData::kartList = {b, a};
    auto put = [](KartScript* k, float anAlpha) { k->transform().SetPosition(TrackData::PathPoint(anAlpha)); };
    put(a, 0.004f);
    put(b, 0.004f);
    RunFrames(1);
    // Both are past half way with b slightly ahead, so b holds place 1 until a crosses the line.
    put(a, 0.502f);
    put(b, 0.506f);
    RunFrames(2);
    ASSERT_EQ(b->controller->racePosition, 1) << "b leads the order before the line";

    // a crosses first; b a frame later with a time that, summed in another
    // order, comes out a hair below a's: within 0.01 s it is a tie, and b
    // arrived later.
    put(a, 0.004f);
    RunFrames(1);
    ASSERT_TRUE(a->controller->isFinished);
    EXPECT_EQ(a->controller->racePosition, 1) << "its place in the finish order, not the order before the line";
    KartController& late = *b->controller;
    // Sets b's earlier time so that, after the running lap and one more frame are added, the sum
    // is 0.0001 s below a's. If a finished at 10, b would come to 9.9999 and sort first; the tie
    // rule must move it to about 10.01.
    late.raceTime = a->controller->raceTime - late.lapTime - kFrame - 0.0001f;
    put(b, 0.004f);
    RunFrames(1);
    ASSERT_TRUE(late.isFinished);
    EXPECT_EQ(late.racePosition, 2);
    // 0.0099 rather than 0.01 leaves room for float rounding.
    EXPECT_GE(late.raceTime, a->controller->raceTime + 0.0099f);
    ASSERT_EQ(GameData::finishList.size(), 2u);
    EXPECT_EQ(GameData::finishList.begin()->second.get(), a->controller.get());
    RunFrames(2);
    EXPECT_EQ(a->controller->racePosition, 1) << "finished karts keep their finish places";
    EXPECT_EQ(late.racePosition, 2);
}

TEST_F(KartRace, FallenKartsAreResetOntoThePath) {
    struct Case {
        const char* what;
        float pathHeight;
        float kartDrop;  // below the path
        bool resets;
    };
    // By 2y < p - 30, a path at 0 puts the limit at -15: a drop of 16 resets, 14 does not. A path
    // at 100 puts it at 35: a drop of 70 ends at 30 and resets, 60 ends at 40 and does not. For a
    // path at -100 the limit would be -65, above the road itself, so a kart on the road must be
    // left alone while one 20 below is reset.
    const Case cases[] = {
        {"far below a path at zero", 0, 50, true},
        {"just beyond the line", 0, 16, true},
        {"a little below", 0, 14, false},
        {"a high path: 2y < p - 30", 100, 70, true},
        {"a high path, 60 below", 100, 60, false},
        {"driving on a deep path", -100, 0, false},
        {"below a deep path", -100, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case a fresh scene inside one test. The first TearDown answers the SetUp that
        // gtest ran, and gtest's own TearDown answers the last SetUp, so the calls stay paired.
        TearDown();
        SetUp();
        MakeCirclePath(c.pathHeight);
        // Moves the ground to just under a raised or sunken path, so that a kart on the path has
        // something to stand on.
        if (c.pathHeight != 0) ground->transform().SetPosition({0, c.pathHeight - 0.5f, 0});
        Vec3 onPath = TrackData::PathPoint(0.25f);
        KartScript* k = MakeKart("Rhino", "AI", onPath - Vec3(0, c.kartDrop, 0));
        // A kart below the path would otherwise start in or under the ground, and contact could
        // move it before the check.
        if (c.kartDrop > 0) ground->SetActive(false);
        LogCapture log;
        RunFrames(1);
        EXPECT_EQ(log.Contains("Reset Vehicle, pfiew!"), c.resets);
        if (!c.resets) continue;
        EXPECT_LT(Distance(k->transform().Position(), onPath), 0.5f);
        // The direction from the reset point to one a little further along the path. A dot product
        // above 0.999 allows about 2.5 degrees of error.
        Vec3 ahead = (TrackData::PathPoint(0.278f) - onPath).Normalized();
        EXPECT_GT(Dot(k->transform().Forward(), ahead), 0.999f);
        EXPECT_EQ(k->currentSpeed, 0);
        EXPECT_EQ(k->pRigidBody->velocity(), Vec3::Zero());
    }
}

TEST_F(KartRace, AKartPressingOnWithoutMovingIsResetAfterTwoSeconds) {
    MakeCirclePath();
    KartScript* k = MakeKart("Rhino", "AI", TrackData::PathPoint(0.25f));
    Settle();
    // Pinned in place: throttle without motion.
    k->pRigidBody->SetConstraints(RigidbodyConstraints::FreezeAll);
    LogCapture log;
    RunFrames(100);
    EXPECT_FALSE(log.Contains("Reset Vehicle")) << "no throttle, no reset";
    Driver(k).throttle = 1;
    // 100 idle and 110 driven frames make 3.5 s without motion and still no reset, so the idle
    // time does not count towards the two seconds.
    RunFrames(110);
    EXPECT_FALSE(log.Contains("Reset Vehicle"));
    // Now 130 frames, about 2.17 s, have passed under throttle. A count of exactly one also shows
    // that the reset starts the wait over.
    RunFrames(20);
    EXPECT_EQ(log.Count("Reset Vehicle, pfiew!"), 1);
}

TEST_F(KartRace, AKartLyingOnItsSideIsSetUprightOnThePathAfterOneSecond) {
    MakeCirclePath();
    KartScript* k = MakeKart("Rhino", "AI", TrackData::PathPoint(0.25f));
    Settle();
    k->pRigidBody->SetConstraints(RigidbodyConstraints::FreezeAll);
    // Multiplying from the left turns the kart about the world's forward axis. At 110 degrees its
    // up vector points slightly downwards, as cos 110 is about -0.34. The frozen body keeps it
    // there.
    k->transform().SetRotation(Quat::AngleAxis(110, Vec3::Forward()) * k->transform().Rotation());
    LogCapture log;
    RunFrames(55);
    EXPECT_FALSE(log.Contains("Reset Vehicle"));
    // 55 frames are 0.92 s and 65 are 1.08 s, so the two checks lie on either side of the one
    // second.
    RunFrames(10);
    EXPECT_EQ(log.Count("Reset Vehicle, pfiew!"), 1);
    EXPECT_GT(Dot(k->transform().Up(), Vec3::Up()), 0.99f);
}

TEST_F(KartRace, CratesDealFromTheTableOfTheDriverAndPosition) {
    struct Case {
        const char* what;
        const char* controller;
        bool finished;
        const char* table;
    };
    const Case cases[] = {{"human", "Player", false, "PlayerPickupItem"},
                          {"finished human", "Player", true, "PickupItem"},
                          {"computer", "AI", false, "PickupItem"}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KartScript* k = MakeKart("Rhino", c.controller, {static_cast<float>(i++) * 8, 0, 0});
        KartController& kc = *k->controller;
        kc.isFinished = c.finished;
        kc.racePosition = 4;
        // The distinct items listed for position 4; an item listed several times appears once
        // here.
        std::set<std::string> expected;
        for (const auto& e : *(*(*(*Data::Shared)[c.table]->d())["4"]->d())["Items"]->l()) expected.insert(e->s());
        std::set<std::string> seen;
        // The draws are random, so many are needed for every listed item to turn up. Comparing
        // whole sets then catches both a missing item and one from the wrong table.
        for (int draw = 0; draw < 200; ++draw) {
            kc.hitPickupItem();
            ASSERT_EQ(kc.items.size(), 1u);
            ASSERT_EQ(kc.itemsCount.size(), 1u);
            EXPECT_EQ(kc.itemsCount[0], kc.items[0] == "Balloon" ? 5 : 1);
            seen.insert(kc.items[0]);
            // Emptied after each draw, because a kart holds three items at most and would soon
            // take no more.
            kc.items.clear();
            kc.itemsCount.clear();
        }
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(kc.pGotFirstPickupCrate);
    }
}

TEST_F(KartRace, AFourthItemIsNeverTakenAndAnUnlistedPositionIsADataError) {
    KartScript* k = MakeKart();
    KartController& c = *k->controller;
    c.racePosition = 1;
    for (int n = 0; n < 5; ++n) c.hitPickupItem();
    EXPECT_EQ(c.items.size(), 3u);
    EXPECT_EQ(c.itemsCount.size(), 3u);
    // Empties the slots first, so that a full hand cannot be the reason for a refused draw.
    c.items.clear();
    c.itemsCount.clear();
    c.racePosition = 9;
    // Caught by hand because the message matters too: it must name the table and the position that
    // has no entry.
    try {
        c.hitPickupItem();
        FAIL() << "a draw for position 9";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("PlayerPickupItem/9"), std::string::npos) << e.what();
    }
}

TEST_F(KartRace, ItemsAreLaunchedAheadOrDroppedBehindByTheirOwner) {
    struct Spawn {
        std::string item;
        Vec3 position;
        std::string origin;
    };
    std::vector<Spawn> spawns;
    // Each hook copies the item name but refers to the local spawns list, so it may be called only
    // while this test runs.
    auto aimed = [&](const char* anItem) {
        return [&spawns, anItem](const Vec3& p, const Vec3&, const std::string& o) { spawns.push_back({anItem, p, o}); };
    };
    auto placed = [&](const char* anItem) {
        return [&spawns, anItem](const Vec3& p, const std::string& o) { spawns.push_back({anItem, p, o}); };
    };
    KartLinks::spawnItemRocket = aimed("Rocket");
    KartLinks::spawnItemHoming = aimed("Homing");
    KartLinks::spawnItemBalloon = aimed("Balloon");
    KartLinks::spawnItemBlock = placed("Block");
    KartLinks::spawnItemTornado = placed("Tornado");
    KartLinks::spawnItemHammer = [&](Object* aParent, float aLifetime, const std::string& o) {
        EXPECT_FLOAT_EQ(aLifetime, 7);
        spawns.push_back({"Hammer", aParent ? aParent->transform().Position() : Vec3{}, o});
    };

    KartScript* k = MakeKart("Dog", "AI");
    Settle();
    KartController& c = *k->controller;
    Vec3 p = k->transform().Position();
    c.equipItemRocket();
    c.equipItemHoming();
    c.equipItemBalloon();
    c.equipItemBlock();
    c.equipItemTornado();
    c.equipItemHammer();
    c.equipItemHammer();
    // Seven calls, six spawns. The single hammer is last in the list, so the loop over the first
    // five leaves it out.
    ASSERT_EQ(spawns.size(), 6u) << "a second hammer is refused while one is active";
    // Offsets along z in the order of the calls: rocket, homing and balloon 3 units ahead, block
    // and tornado 3 behind.
    const float along[] = {3, 3, 3, -3, -3};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(spawns[static_cast<size_t>(i)].item);
        EXPECT_LT(Distance(spawns[static_cast<size_t>(i)].position, p + Vec3(0, 0, along[i])), 0.05f);
        EXPECT_EQ(spawns[static_cast<size_t>(i)].origin, "埃尔顿狗");
    }
    EXPECT_TRUE(c.pHammerEquiped);
    EXPECT_FLOAT_EQ(c.pSpeedHandicap, 2);

    spawns.clear();
    c.hitItemRocket();
    c.equipItemRocket();
    EXPECT_TRUE(spawns.empty()) << "no item use while hit";
}

TEST_F(KartRace, ABlockBumpsEvenThroughATank) {
    KartScript* k = MakeKart();
    Settle();
    k->controller->equipItemTank();
    k->currentSpeed = 30;
    k->controller->inputVerAxis = 1;
    k->controller->hitItemBlock();
    EXPECT_FLOAT_EQ(k->currentSpeed, 27);
    EXPECT_EQ(k->controller->inputVerAxis, 0);
    // The impact is one of three sounds, so only the sum of their counts is fixed. No frame runs
    // before the second bump, which therefore falls inside the sound's waiting time.
    EXPECT_EQ(SoundCount("Effects/KartCollision1") + SoundCount("Effects/KartCollision2") +
                  SoundCount("Effects/KartCollision3"),
              1);
    k->controller->hitItemBlock();
    EXPECT_EQ(SoundCount("Effects/KartCollision1") + SoundCount("Effects/KartCollision2") +
                  SoundCount("Effects/KartCollision3"),
              1)
        << "the impact sound waits 0.4 s";
}

TEST_F(KartRace, WithoutAPathProgressionWarnsAndNothingElseBreaks) {
    KartScript* k = MakeKart();
    LogCapture log;
    RunFrames(2);
    // One warning for each of the two frames. The reset after it must also get through without a
    // path.
    EXPECT_EQ(log.Count("Warning! Early out at UpdateTrackProgression, no track path found!"), 2);
    k->controller->ResetKart();
    EXPECT_TRUE(log.Contains("Reset Vehicle, pfiew!"));
}

}  // namespace
}  // namespace wk::game::test

namespace wk::game::test {
namespace {

TEST_F(KartRace, EngineSoundFollowsSpeedOnlyForTheHumanKart) {
    KartScript* ai = MakeKart("Cat", "AI", {10, 0, 0});
    EXPECT_FALSE(ai->controller->tEngineLoop);
    KartScript* k = MakeKart(Data::kartPlayerOne);
    KartController& c = *k->controller;
    ASSERT_TRUE(c.tEngineLoop && c.tEngineIdle && c.tKartSlide);
    EXPECT_TRUE(c.tEngineLoop->loop && c.tEngineLoop->isPlaying());
    EXPECT_EQ(c.tEngineLoop->priority, 2);
    Settle();
    GameData::touchPrimaryFire = 1;
    k->currentSpeed = 20;
    RunFrames(1);
    // The frame itself changes the speed, so the formulas are checked against the value after it.
    // For 20 they would give a loop volume of min(0.5, 2) = 0.5, an idle volume of 0.5 and a pitch
    // of 1.26.
    float s = k->currentSpeed;
    EXPECT_NEAR(c.tEngineLoop->volume, std::min(0.5f, s / 10), 1e-5f);
    EXPECT_NEAR(c.tEngineIdle->volume, 1 - s / 40, 1e-5f);
    EXPECT_NEAR(c.tEngineLoop->pitch, s * 0.013f + 1, 1e-5f);
    EXPECT_EQ(c.tKartSlide->volume, 1);
    GameData::touchPrimaryFire = 0;
    RunFrames(1);
    EXPECT_EQ(c.tKartSlide->volume, 0);

    // Standing, it revs with its own driver's throttle only, not with any W or Up.
    Settle(120);
    k->currentSpeed = 0;
    engine->Get<Input>()->SetKey("w", true);
    RunFrames(1);
    EXPECT_NEAR(c.tEngineLoop->volume, 0, 1e-5f) << "another player's gas";
    engine->Get<Input>()->SetKey("w", false);
    Driver(k).throttle = 1;
    RunFrames(2);
    // Two frames of throttle have set the kart moving, so it is stopped again; the volume then has
    // to come from the throttle and not from speed.
    k->currentSpeed = 0;
    RunFrames(1);
    EXPECT_GE(c.tEngineLoop->volume, 0.5f) << "its own gas";
    Driver(k).throttle = 0;

    level->levelState = LevelScript::gameState::INTRO;
    RunFrames(1);
    EXPECT_EQ(c.tEngineLoop->volume + c.tEngineIdle->volume + c.tKartSlide->volume, 0);
}

}  // namespace
}  // namespace wk::game::test

namespace wk::game::test {
namespace {

// A splash template and two splash materials, as the effects content gives them.
class KartSplash : public KartFixture {
protected:
    // Registers the effects before a test makes its karts, because a kart's splash object is
    // expected to exist as soon as MakeKart returns.
    void SetUp() override {
        KartFixture::SetUp();
        Resources& r = engine->resources();
        r.RegisterTemplate("BundleAssets/Shared/Prefabs/Effects/PuddleSplash_PS", [](Engine& e) {
            Object* o = e.CreateObject("PuddleSplash_PS");
            o->AddComponent<ParticleSystem>();
            return o;
        });
        for (const char* path : {"Puddles/PartPaint_Material", "Puddles/PartWaterDefault_Material", "Hazards/PartOil_Material"}) {
            std::string name = std::string(path).substr(std::string(path).find('/') + 1);
            // The factory takes its own copy of the name, as it may run after this loop step has
            // ended. It builds a new material on each call.
            r.RegisterAsset(std::string("BundleAssets/Shared/Materials/") + path, AssetKind::Material, [name] {
                auto m = std::make_shared<Material>("Particle/Alpha");
                m->name = name;
                return m;
            });
        }
    }
    // Needs a kart whose splash exists; the test asserts that before the first use.
    static ParticleSystem* Splash(KartScript* k) { return k->controller->pPuddleSplash->GetComponent<ParticleSystem>(); }
};

TEST_F(KartSplash, PuddlesAndHazardsPickTheirSplashByMarkerName) {
    struct Case {
        const char* what;
        std::function<void(KartController&)> hit;
        const char* material;
    };
    // The number at the end of a marker does not affect the choice, and a puddle without a
    // material of its own falls back to water. The "(Instance)" ending, absent from the registered
    // names, shows that the splash uses its own copy.
    const Case cases[] = {
        {"listed puddle", [](KartController& c) { c.hitPuddle("PuddlePaint001"); }, "PartPaint_Material (Instance)"},
        {"unlisted puddle", [](KartController& c) { c.hitPuddle("PuddleGlue001"); }, "PartWaterDefault_Material (Instance)"},
        {"dropped item", [](KartController& c) { c.hitPuddle("ItemBalloonPuddle_Prefab"); },
         "PartPaint_Material (Instance)"},
        {"hazard", [](KartController& c) { c.hitHazard("HazardOil004"); }, "PartOil_Material (Instance)"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KartScript* k = MakeKart("Rhino", "Player", {static_cast<float>(i++) * 8, 0, 0});
        ASSERT_TRUE(k->controller->pPuddleSplash);
        EXPECT_FALSE(Splash(k)->emitting);
        c.hit(*k->controller);
        // Emission is checked a frame after the hit, and again a frame after the return to RACING,
        // so that the splash can follow the state.
        RunFrames(1);
        EXPECT_TRUE(Splash(k)->emitting);
        ASSERT_TRUE(Splash(k)->material);
        EXPECT_EQ(Splash(k)->material->name, c.material);
        ASSERT_TRUE(RunUntil([&] { return k->controller->controllerState == KartController::ControllerState::RACING; }, 120));
        RunFrames(1);
        EXPECT_FALSE(Splash(k)->emitting);
    }
}

}  // namespace
}  // namespace wk::game::test
