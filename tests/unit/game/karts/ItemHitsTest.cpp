// How the items fly and what they do to the karts and blocks they reach,
// on the flat test ground with the game's own item templates.
#include <gtest/gtest.h>

#include "KartFixture.h"
#include "game/karts/items/ItemBalloon.h"
#include "game/karts/items/ItemBlock.h"
#include "game/karts/items/ItemHammer.h"
#include "game/karts/items/ItemHoming.h"
#include "game/karts/items/ItemRocket.h"
#include "game/karts/items/ItemTornado.h"
#include "game/karts/items/ItemVent.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/ItemManager.h"

namespace wk::game::test {

using State = KartController::ControllerState;

// Launches the game's items through ItemManager among karts placed at chosen distances, runs a few
// frames, then reads what happened from controller states, block health, sound counts and the
// objects left over. Distances are picked just inside or outside an item's reach, so that a
// changed radius flips a result. A Ref to an item turns false once the item is destroyed, which is
// how several tests see a block or hammer go. Frame counts are at 60 a second.
class ItemHits : public KartFixture {
protected:
    void SetUp() override {
        KartFixture::SetUp();
        ItemManager::Initialize();
        ItemManager::Connect();
    }
    KartController& Kart(const std::string& aDriver, const Vec3& anAt, const std::string& aController = "AI") {
        return *MakeKart(aDriver, aController, anAt)->controller;
    }
    // Counts six kinds of item. Vents and puddles are left out, so a balloon that has turned into
    // a puddle no longer counts.
    int LiveItems() const {
        return static_cast<int>(engine->FindObjectsOfType<ItemRocket>().size() + engine->FindObjectsOfType<ItemHoming>().size() +
                                engine->FindObjectsOfType<ItemHammer>().size() + engine->FindObjectsOfType<ItemTornado>().size() +
                                engine->FindObjectsOfType<ItemBalloon>().size() + engine->FindObjectsOfType<ItemBlock>().size());
    }
};

// The rocket starts at the origin and flies along +z: Croc stands 1.5 ahead in its way, Pig 6 to
// the side, Cat 5 and Dog 15. The launcher is 3 behind, well inside the blast, so only its name
// passed to the spawn can spare it.
TEST_F(ItemHits, ARocketHitsTheKartAheadAndItsBlastEveryOtherWithinEight) {
    KartController& launcher = Kart("Rhino", {0, 0, -3}, "Player");
    KartController& target = Kart("Croc", {0, 0, 1.5f});
    KartController& near = Kart("Pig", {6, 0, 0});
    KartController& tank = Kart("Cat", {-5, 0, 0});
    KartController& far = Kart("Dog", {15, 0, 0});
    Settle(2);
    // Cat is nearer to the blast than Pig, who is hit, so only the tank can explain why Cat keeps
    // racing.
    tank.pTankEquiped = true;
    tank.pStateEquipTankTime = 7;
    ItemRocket* rocket = ItemManager::spawnItemRocket({0, 0.5f, 0}, {0, 0, 1}, launcher.controllerName);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->object().name, "ItemRocket1");
    EXPECT_EQ(rocket->object().layer, Layers::Items);
    RunFrames(1);
    EXPECT_EQ(target.controllerState, State::HITROCKET) << "direct hit";
    EXPECT_EQ(near.controllerState, State::HITROCKET) << "blast within 8";
    EXPECT_EQ(tank.controllerState, State::RACING) << "the tank is immune";
    EXPECT_EQ(far.controllerState, State::RACING);
    EXPECT_EQ(launcher.controllerState, State::RACING) << "never its own launcher";
    // Either of two explosion sounds may play, so the sum is checked: one explosion, one sound,
    // however many karts it hit.
    EXPECT_EQ(SoundCount("Effects/RocketExplosion1") + SoundCount("Effects/RocketExplosion2"), 1);
    RunFrames(1);
    EXPECT_EQ(LiveItems(), 0) << "the rocket is gone";
    EXPECT_NE(engine->Find("RocketTrail_PS"), nullptr) << "its trail stays a while";
    RunFrames(130);
    EXPECT_EQ(engine->Find("RocketTrail_PS"), nullptr) << "then goes";
}

// The rocket flies along x = 0, so each block's x is its distance from the line of flight. The one
// at 2.5 stands nearer the start, so the rocket has to get past it before it reaches the one at
// 1.9.
TEST_F(ItemHits, ARocketWearsABlockWithinTwoAndFliesPastOneFarther) {
    Ref<ItemBlock> passed = ItemManager::spawnItemBlock({2.5f, 0, 20}, "Nobody");
    Ref<ItemBlock> struck = ItemManager::spawnItemBlock({1.9f, 0, 40}, "Nobody");
    ASSERT_EQ(TrackData::blockList.size(), 2u);
    ItemManager::spawnItemRocket({0, 0.5f, 0}, {0, 0, 1}, "Nobody");
    RunFrames(30);
    EXPECT_FALSE(struck) << "200 off its 100: it crumbles";
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->pHealth, 100);
    EXPECT_EQ(TrackData::blockList.size(), 1u);
    EXPECT_EQ(SoundCount("Effects/BlockCrumple"), 1);
    EXPECT_NE(engine->Find("ItemBlockDebris_Prefab"), nullptr);
    // LiveItems counts blocks too: the one left is the block that was passed, so the rocket itself
    // must be gone.
    EXPECT_EQ(LiveItems(), 1) << "the rocket exploded on the block";
}

TEST_F(ItemHits, AHomingMissileLocksOnTheLastKartAheadInListOrder) {
    // On the path of radius 100 at a quarter lap, driving towards -z.
    MakeCirclePath();
    // A growing angle moves along the driving direction: a quarter lap is (100, 0, 0), and 0.2
    // more gives z of about -20.
    auto onPath = [](float anAngle) { return Vec3{100 * std::sin(anAngle), 0, 100 * std::cos(anAngle)}; };
    // Croc is about 20 units ahead of the missile and Pig about 25, while Dog is behind. Picking
    // the nearest kart would give Croc; Pig is expected because it was made later.
    Kart("Croc", onPath(kPi / 2 + 0.2f));
    KartController& second = Kart("Pig", onPath(kPi / 2 + 0.25f));
    Kart("Dog", onPath(kPi / 2 - 0.2f));
    RunFrames(1);
    ItemHoming* missile = ItemManager::spawnItemHoming(onPath(kPi / 2), {0, 0, -1}, "Nobody");
    ASSERT_NE(missile, nullptr);
    EXPECT_NEAR(missile->transform().Position().y, 1, 0.01f) << "raised by one";
    RunFrames(1);
    EXPECT_EQ(missile->pTargetPosition, second.transform().Position());
    EXPECT_EQ(SoundCount("Effects/HomingFire"), 1);
}

TEST_F(ItemHits, AHomingMissileFallsOntoTheGroundAndThenRunsOnItAtItsSpeed) {
    MakeCirclePath();
    ItemHoming* missile = ItemManager::spawnItemHoming({100, 0, 0}, {0, 0, -1}, "Nobody");
    ASSERT_NE(missile, nullptr);
    RunFrames(1);
    EXPECT_FALSE(missile->pIsGrounded) << "launched a unit above the ground";
    ASSERT_TRUE(RunUntil([&] { return missile->pIsGrounded; }, 60)) << "it lands";
    const Vec3 landed = missile->transform().Position();
    int grounded = 0;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        // Adds one for each grounded frame. More than 45 of the 60 are asked for, not all, so
        // short hops are allowed as long as the height stays within 0.2.
        grounded += missile->pIsGrounded;
        EXPECT_NEAR(missile->transform().Position().y, 0, 0.2f) << "on the ground, frame " << frame;
    }
    EXPECT_GT(grounded, 45);
    // This is the straight distance, not the way flown: 60 units along a circle of radius 100 span
    // about 59, so 50 leaves some room.
    EXPECT_GT(Distance(missile->transform().Position(), landed), 50) << "a second of flight at 60";
}

TEST_F(ItemHits, AHammerKnocksDownOneKartAFrameAndWearsBlocksEveryFrame) {
    KartScript* user = MakeKart("Rhino", "Player", {0, 0, 0});
    Ref<ItemHammer> hammer = ItemManager::spawnItemHammer(user->kart.get(), 7, user->controller->controllerName);
    ASSERT_NE(hammer, nullptr);
    hammer->pHitRadius = 50;  // every swing reaches
    ItemBlock* block = ItemManager::spawnItemBlock({0, 0, 20}, "Nobody");
    // Raised from the usual 100, which a single swing of 200 would use up; after three frames 400
    // is left.
    block->pHealth = 1000;
    RunFrames(3);
    EXPECT_FLOAT_EQ(block->pHealth, 1000 - 3 * 200) << "200 a frame in reach";
    EXPECT_EQ(user->controller->controllerState, State::RACING);

    // Made only now, so the frames before it show the block being worn with nobody but the user
    // around, who is in reach but unharmed.
    KartController& victim = Kart("Croc", {0, 0, -20});
    RunFrames(1);
    EXPECT_EQ(victim.controllerState, State::HITHAMMER);
    RunFrames(70);
    EXPECT_EQ(victim.controllerState, State::HITHAMMER) << "hit again once it is up";
    // Ends the hammer at once instead of waiting out the 7 it was spawned with.
    hammer->pLifetime = 0;
    RunFrames(2);
    EXPECT_FALSE(hammer);
}

TEST_F(ItemHits, TornadoesAndVentsThrowKartsCloserThanThree) {
    KartController& own = Kart("Rhino", {0, 0, 0}, "Player");
    // Exactly 3 away, which must not count as closer than 3. Moving the kart to -0.2 below leaves
    // 2.8 and it is thrown, although the tornado carries its own name: unlike a rocket, a tornado
    // does not spare its launcher.
    ItemManager::spawnItemTornado({0, 0, -3}, own.controllerName);
    RunFrames(1);
    EXPECT_EQ(own.controllerState, State::RACING) << "3 behind is out of reach";
    own.transform().SetPosition({0, 0, -0.2f});
    RunFrames(1);
    EXPECT_EQ(own.controllerState, State::HITTORNADO) << "its own kart reversing into it";

    KartController& tank = Kart("Cat", {30, 0, 0});
    tank.pTankEquiped = true;
    tank.pStateEquipTankTime = 7;
    ItemManager::spawnItemTornado({30, 0, 0.5f}, "Nobody");
    RunFrames(1);
    EXPECT_EQ(tank.controllerState, State::RACING) << "the tank drives through";

    KartController& thrown = Kart("Dog", {-30, 0, 0});
    Object* vent = engine->CreateObject("Vent_Prefab");
    engine->CreateObject("Vent", vent);
    vent->AddComponent<ItemVent>()->Initialize({-30, 0, 1});
    EXPECT_EQ(vent->name, "Vent3");
    RunFrames(1);
    EXPECT_EQ(thrown.controllerState, State::HITTORNADO);
    RunFrames(70);
    // Put back beside the vent, since the throw and the 70 frames after it may have carried the
    // kart out of reach.
    thrown.transform().SetPosition({-30, 0, 0});
    RunFrames(1);
    EXPECT_EQ(thrown.controllerState, State::HITTORNADO) << "and again once the kart is ready";
}

// The first balloon comes down on the ground and the second misses it, so one puddle and one
// splash are expected from two balloons.
TEST_F(ItemHits, ABalloonLeavesAPaintPuddleThatSlowsKartsOrFallsOffTheWorld) {
    ItemManager::spawnItemBalloon({0, 0, -100}, {0, 0, 1}, "Nobody");
    ItemManager::spawnItemBalloon({180, 0, 0}, {1, 0, 0}, "Nobody");  // lands beyond the ground's edge
    Object* puddle = nullptr;
    // The lambda also stores the puddle it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(RunUntil([&] { return (puddle = engine->Find("ItemBalloonPuddle_Prefab")) != nullptr; }, 300));
    EXPECT_EQ(puddle->layer, Layers::Puddles);
    EXPECT_EQ(SoundCount("Effects/WaterSplash1") + SoundCount("Effects/WaterSplash2") + SoundCount("Effects/WaterSplash3"), 1);
    Vec3 at = puddle->transform().Position();
    KartController& kart = Kart("Croc", {at.x, 0, at.z});
    RunFrames(2);
    EXPECT_EQ(kart.controllerState, State::HITPUDDLE);
    EXPECT_EQ(kart.pSpeedHandicap, -30);
    auto* spray = kart.pPuddleSplash->GetComponentInChildren<ParticleSystem>(true);
    ASSERT_TRUE(spray && spray->material);
    EXPECT_EQ(spray->material->name, "PartPaint_Material (Instance)") << "the spray is the paint's, not water";

    // The balloon has to be lost while the first puddle still lies there, because the count below
    // expects exactly one.
    ASSERT_TRUE(RunUntil([&] { return LiveItems() == 0; }, 600)) << "the lost balloon is removed below -100";
    int puddles = 0;
    for (Object* o : engine->AllActiveObjects()) puddles += o->name == "ItemBalloonPuddle_Prefab";
    EXPECT_EQ(puddles, 1) << "without a puddle";
    RunFrames(300);
    EXPECT_EQ(engine->Find("ItemBalloonPuddle_Prefab"), nullptr) << "puddles dry up after 5 s";
}

TEST_F(ItemHits, ABlockSlowsKartsPressingOnItAndATankKnocksItAway) {
    KartScript* pusher = MakeKart("Croc", "AI", {0, 0, -2});
    ItemBlock* block = ItemManager::spawnItemBlock({0, 0, 0}, "Nobody");
    Settle(2);
    Driver(pusher).throttle = 1;
    RunFrames(30);
    EXPECT_LT(block->pHealth, 100) << "worn by the contact";
    EXPECT_GE(SoundCount("Effects/BlockBounce"), 1);
    // The 30 frames last 0.5 s, so with 0.4 s between bounces there is room for one at the first
    // touch and one more.
    EXPECT_LE(SoundCount("Effects/BlockBounce"), 2) << "at most every 0.4 s";

    KartScript* tank = MakeKart("Cat", "AI", {30, 0, -2});
    Ref<ItemBlock> knocked = ItemManager::spawnItemBlock({30, 0, 0}, "Nobody");
    tank->controller->pTankEquiped = true;
    tank->controller->pStateEquipTankTime = 7;
    Driver(tank).throttle = 1;
    ASSERT_TRUE(RunUntil([&] { return !knocked; }, 120)) << "one touch of the tank crumbles it";
    EXPECT_EQ(tank->controller->controllerState, State::RACING);
}

// Unlike the test above, the karts start 8 away and arrive at speed, after the blocks have gone to
// sleep. A sleeping body must still notice the contact, wake up and take the wear.
TEST_F(ItemHits, ABlockAtRestSleepsUntilAKartReachesItAndStillWearsAndGetsKnockedAway) {
    ItemBlock* block = ItemManager::spawnItemBlock({0, 0, 0}, "Nobody");
    Ref<ItemBlock> knocked = ItemManager::spawnItemBlock({30, 0, 0}, "Nobody");
    Settle(90);
    ASSERT_TRUE(block->pRigidBody->IsSleeping());
    ASSERT_TRUE(knocked->pRigidBody->IsSleeping());
    const Vec3 rest = block->transform().Position();
    Settle(30);
    // Compared exactly, without a tolerance: a sleeping body is not moved at all, so even a tiny
    // drift would be wrong.
    EXPECT_EQ(block->transform().Position(), rest) << "a sleeping block stays where it came to rest";

    KartScript* pusher = MakeKart("Croc", "AI", {0, 0, -8});
    Driver(pusher).throttle = 1;
    ASSERT_TRUE(RunUntil([&] { return block->pHealth < 100; }, 180)) << "worn once the kart reaches it";
    EXPECT_FALSE(block->pRigidBody->IsSleeping());

    KartScript* tank = MakeKart("Cat", "AI", {30, 0, -8});
    tank->controller->pTankEquiped = true;
    tank->controller->pStateEquipTankTime = 7;
    Driver(tank).throttle = 1;
    ASSERT_TRUE(RunUntil([&] { return !knocked; }, 180)) << "one touch of the tank crumbles it";
}

}  // namespace wk::game::test
