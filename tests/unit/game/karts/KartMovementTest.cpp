// The kart body's movement model on flat ground: speed caps, drift and its
// release kick, steering, the hop, and the rocket launch.
#include <cmath>
#include <functional>

#include "KartFixture.h"
#include "engine/core/Log.h"

namespace wk::game::test {
namespace {

using State = KartController::ControllerState;

class KartMovement : public KartFixture {
protected:
    // Sets the driver's inputs and, for the body's next update, the controller's.
    static void Hold(KartScript* k, float aSteer, float aThrottle, float aDrift) {
        // Both copies are needed. The body updates before the controller, so with only the
        // driver's fields set it would still see the previous inputs in the next frame. With only
        // the controller's fields set, the driver would overwrite them with its old values at its
        // next update.
        HeldInputs& d = Driver(k);
        d.steer = k->controller->inputHorAxis = aSteer;
        d.throttle = k->controller->inputVerAxis = aThrottle;
        d.drift = k->controller->inputDrift = aDrift;
    }
    // Heading in degrees. It wraps around at a full turn, so the tests compare two headings with
    // math::DeltaAngle and not by subtraction.
    float Yaw(KartScript* k) const { return k->transform().EulerAngles().y; }
};

TEST_F(KartMovement, TemplateGivesTheBodyItsPartsAndSettings) {
    KartScript* k = MakeKart("Flamingo", "AI");
    EXPECT_EQ(k->object().layer, Layers::Player);
    // MakeKart gives every body a mass of 2000. Initialize brings an AI kart down to 1, while the
    // human's kart below keeps the 2000.
    EXPECT_FLOAT_EQ(k->pRigidBody->mass(), 1.0f);
    EXPECT_FALSE(k->pRigidBody->useGravity());
    EXPECT_TRUE(k->pRigidBody->freezeRotation());
    EXPECT_TRUE(k->controller->isAIController);
    EXPECT_EQ(k->controller->controllerName, "弗雷迪·弗拉明戈");
    EXPECT_EQ(k->controller->controllerCharacter, "Flamingo");
    EXPECT_EQ(k->pCharacterName, "Flamingo");
    ASSERT_TRUE(k->pWheelLF && k->pWheelRF && k->pWheelsBack && k->pKartShadow);
    EXPECT_NEAR(k->pWheelRadius, 0.6f, 0.04f) << "the height of the wheel's bounds";
    EXPECT_EQ(k->kart->GetComponent<MeshRenderer>()->sharedMaterial()->name, "KartFlamingo_Material");
    // Checked while only one kart exists; the human's kart built further down would change the
    // count.
    ASSERT_EQ(TrackData::kartList.size(), 1u);
    EXPECT_EQ(TrackData::kartList[0].get(), k);
    // The model's up axis is the driving direction.
    Vec3 up = k->kart->transform().Up();
    EXPECT_NEAR(Dot(up, k->transform().Forward()), 1.0f, 1e-4f);
    // The square root of 180 is about 13.4. The full value is the launch speed of a rocket hit,
    // and a hop uses 0.65 of it.
    EXPECT_NEAR(k->CalculateJumpVerticalSpeed(), std::sqrt(180.0f), 1e-4f);

    KartScript* human = MakeKart("Rhino", "Player", {10, 0, 0});
    EXPECT_FLOAT_EQ(human->pRigidBody->mass(), 2000.0f);
    // The human's display name is also stored with the player data, under the player number 0 that
    // MakeKart passes on.
    EXPECT_EQ(GameData::playerData[0].playerControllerName, "犀牛伯特");
}

TEST_F(KartMovement, BadDriverOrDataStopsTheBuild) {
    Object* root = Loader::LoadSceneObject("Shared", "Karts/Kart_Prefab");
    KartScript* k = root->AddComponent<KartScript>();
    // The fixture registers the driver classes KartPlayer and KartAI, so there is none for a
    // Robot. The same body is initialised again below, so a failed attempt must not spoil the next
    // one.
    EXPECT_THROW(k->Initialize("Rhino", "Robot", 0), DataError);
    try {
        k->Initialize("Unicorn", "AI", 0);
        FAIL() << "an unknown kart was built";
    } catch (const DataError& e) {
        // The error has to contain the full path of the missing key, so that a gap in the data
        // texts can be found from the message alone.
        EXPECT_NE(std::string(e.what()).find("Karts/Unicorn/Name"), std::string::npos) << e.what();
    }
}

TEST_F(KartMovement, SpeedCapsFollowHandicapsAndGround) {
    struct Case {
        const char* what;
        std::function<void(KartScript&)> setUp;
        float start;     // speed before the frame
        float throttle;
        float cap;
    };
    // Each case starts well beyond its cap, so a single frame must bring the speed down to exactly
    // that value. The plain cap is 40 and slow ground halves it to 20, but a turbo pad or the tank
    // keeps its full 70 or 47 even there. The rubber band handicap is added: 40 + 8 = 48. Reverse
    // is limited to 10.
    const std::vector<Case> cases = {
        {"top speed", [](KartScript&) {}, 100, 1, 40},
        {"turbo pad", [](KartScript& k) { k.controller->hitTurboPad(); }, 100, 1, 70},
        {"tank", [](KartScript& k) { k.controller->equipItemTank(); }, 100, 1, 47},
        {"hammer", [](KartScript& k) { k.controller->equipItemHammer(); }, 100, 1, 42},
        {"puddle", [](KartScript& k) { k.controller->hitPuddle("PuddleWater001"); }, 100, 1, 10},
        {"slow ground", [](KartScript& k) { k.controller->pDrivingOffTrack = true; }, 100, 1, 20},
        {"turbo on slow ground", [](KartScript& k) {
             k.controller->pDrivingOffTrack = true;
             k.controller->hitTurboPad();
         }, 100, 1, 70},
        {"tank on slow ground", [](KartScript& k) {
             k.controller->pDrivingOffTrack = true;
             k.controller->equipItemTank();
         }, 100, 1, 47},
        {"rubber band", [](KartScript& k) { k.controller->pRubberbandHandicap = 8; }, 100, 1, 48},
        {"reverse", [](KartScript&) {}, -100, -1, -10},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The karts of earlier cases stay in the scene, so each new one gets its own lane 8 units
        // to the side. The ten cases reach x = 72, well inside the ground's half width of 200.
        KartScript* k = MakeKart("Rhino", "Player", {static_cast<float>(i++) * 8, 0, -150});
        Settle();
        ASSERT_TRUE(k->isGrounded);
        c.setUp(*k);
        Hold(k, 0, c.throttle, 0);
        // Set after settling, so that exactly one frame works on the starting speed.
        k->currentSpeed = c.start;
        RunFrames(1);
        EXPECT_NEAR(k->currentSpeed, c.cap, 1e-3f);
        Vec3 v = k->pRigidBody->velocity();
        // Absolute values let the same check serve the reverse case, where the speed is negative.
        // The tolerance is wider than for currentSpeed, because this is the rigid body's own
        // velocity.
        EXPECT_NEAR(std::fabs(Dot(v, k->forward)), std::fabs(c.cap), 1.0f);
    }
}

TEST_F(KartMovement, FullThrottleFromRestApproachesTopSpeed) {
    KartScript* k = MakeKart();
    Settle();
    Driver(k).throttle = 1;
    RunFrames(60 * 4);
    EXPECT_NEAR(k->currentSpeed, 40, 1e-3f);
    // Four seconds at the top speed of 40 would cover 160 units, so 100 leaves room for the
    // acceleration from rest. The ground ends at z = 200, so the kart cannot run off it in that
    // time.
    EXPECT_GT(k->transform().Position().z, 100.0f);
    EXPECT_NEAR(k->transform().Position().y, 0.0f, 0.05f) << "the kart stays on the ground";
}

TEST_F(KartMovement, SlowGroundIsReadFromTheStreetMaterial) {
    // The top of this box is at -0.45 + 0.5 = 0.05, slightly above the road's 0, so inside its
    // area the field is the surface the kart stands on. It covers z from 30 to 50, clear of the
    // kart's start at the origin.
    Ground("Field", {0, -0.45f, 40}, {20, 1, 20}, "Grass_Material");
    KartScript* k = MakeKart();
    Settle();
    EXPECT_EQ(k->pCurrentStreetMaterial, "Road_Material");
    EXPECT_EQ(k->pCurrentStreetTexture, "Default");
    EXPECT_FALSE(k->controller->pDrivingOffTrack);
    k->transform().SetPosition({0, 0.05f, 40});
    Settle();
    EXPECT_EQ(k->pCurrentStreetMaterial, "Grass_Material");
    // The fixture lists "Grass" among the track's slow materials, and the street material
    // "Grass_Material" counts as a match.
    EXPECT_TRUE(k->controller->pDrivingOffTrack);
}

TEST_F(KartMovement, DriftTakesItsValueAtOnceAndKicksOnRelease) {
    KartScript* k = MakeKart();
    Settle();
    Hold(k, 0.5f, 0, 1);
    k->currentSpeed = 20;
    RunFrames(1);
    // Steering times speed over the top speed of 40, with a factor of 0.99: 0.5 * 20 * 0.99 / 40 =
    // 0.2475, reached in a single frame without easing in.
    EXPECT_NEAR(k->pDriftDirection, 0.5f * 20 * 0.99f / 40, 1e-5f);
    EXPECT_TRUE(k->returnFromDrift);

    // Kept because the release frame uses the value for the kick and then clears it.
    float drift = k->pDriftDirection;
    Hold(k, 0, 0, 0);
    float before = Yaw(k);
    RunFrames(1);
    // Steering is zero in this frame, so the whole turn is the kick: 15 * 0.2475, about 3.7
    // degrees.
    EXPECT_NEAR(math::DeltaAngle(before, Yaw(k)), 15 * drift, 1e-3f);
    EXPECT_FALSE(k->returnFromDrift);
    EXPECT_EQ(k->pDriftDirection, 0);
}

TEST_F(KartMovement, DriftIsFrozenInTheAirAndKicksOnLanding) {
    KartScript* k = MakeKart();
    Settle();
    Hold(k, 1, 0, 1);
    k->currentSpeed = 30;
    RunFrames(1);
    k->Jump();
    EXPECT_FALSE(k->isGrounded);
    // A hop starts at 0.65 * 13.4, about 8.7 units per second upwards.
    EXPECT_NEAR(k->pRigidBody->velocity().y, 0.65f * std::sqrt(180.0f), 1e-3f);
    // The step in which the kart lifts off still reports the ground contact.
    RunFrames(2);
    ASSERT_FALSE(k->isGrounded);
    float drift = k->pDriftDirection;
    // Full steering at speed 30 gives about 0.74. A clearly nonzero value is needed, or the frozen
    // drift and the later kick could not be told from none at all.
    ASSERT_GT(drift, 0.5f);

    Hold(k, 0, 0, 0);
    float before = Yaw(k);
    RunFrames(5);
    ASSERT_FALSE(k->isGrounded);
    EXPECT_EQ(k->pDriftDirection, drift);
    // The release is still pending: letting go of drift in the air neither turns the kart nor
    // clears the drift until it lands.
    EXPECT_TRUE(k->returnFromDrift);
    EXPECT_NEAR(math::DeltaAngle(before, Yaw(k)), 0, 1e-3f);

    ASSERT_TRUE(RunUntil([&] { return !k->returnFromDrift; }, 120));
    // The heading did not change in the air, so the difference from before is the landing kick
    // alone, about 11 degrees for a drift of 0.74.
    EXPECT_NEAR(math::DeltaAngle(before, Yaw(k)), 15 * drift, 1e-2f);
    EXPECT_EQ(k->pDriftDirection, 0);
}

TEST_F(KartMovement, SteeringTurnsRightForwardAndIsMirroredInReverse) {
    struct Case {
        const char* what;
        float throttle;
        float steer;
        int sign;  // of the yaw change per frame
    };
    // In reverse the same steering input changes the heading the other way, as with a real car.
    // Without speed there is no turn at all.
    const Case cases[] = {{"forward right", 1, 1, 1}, {"forward left", 1, -1, -1}, {"reverse right", -1, 1, -1},
                          {"standstill", 0, 1, 0}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KartScript* k = MakeKart("Rhino", "Player", {static_cast<float>(i++) * 30, 0, 0});
        Settle();
        Driver(k).throttle = c.throttle;
        // The kart first gets up to speed in a straight line, so that the one steered frame
        // afterwards can be measured by itself.
        RunFrames(30);
        Hold(k, c.steer, c.throttle, 0);
        float before = Yaw(k);
        RunFrames(1);
        float turn = math::DeltaAngle(before, Yaw(k));
        if (c.sign == 0) {
            EXPECT_NEAR(turn, 0, 1e-4f);
        } else {
            EXPECT_NEAR(turn, static_cast<float>(c.sign), 1e-3f) << "one degree per nominal frame at speed";
        }
    }
}

TEST_F(KartMovement, RocketLaunchesStraightUpAndTheKartLandsAfterTheHit) {
    int shakes = 0;
    KartLinks::shakeCamera = [&](float anAmount, int aPlayer) {
        EXPECT_FLOAT_EQ(anAmount, 1.5f);
        EXPECT_EQ(aPlayer, 0);
        ++shakes;
    };
    KartScript* k = MakeKart();
    Settle();
    HeldInputs& d = Driver(k);
    d.throttle = 1;
    // The kart is driving and steering when it is hit, so the checks below show that the launch
    // really drops the forward motion.
    d.steer = 1;
    RunFrames(20);
    Vec3 start = k->transform().Position();

    k->controller->hitItemRocket();
    EXPECT_EQ(k->kartState, KartScript::KartState::HIT);
    EXPECT_EQ(k->controller->controllerState, State::HITROCKET);
    EXPECT_EQ(k->currentSpeed, 0);
    EXPECT_FALSE(k->isGrounded);
    EXPECT_EQ(shakes, 1);
    EXPECT_NEAR(k->pRigidBody->velocity().y, std::sqrt(180.0f), 1e-3f);
    // Freezing X and Z keeps the flight vertical even though the driver still holds throttle and
    // steering.
    EXPECT_TRUE(k->pRigidBody->constraints() & RigidbodyConstraints::FreezePositionX);
    EXPECT_TRUE(k->pRigidBody->constraints() & RigidbodyConstraints::FreezePositionZ);

    RunFrames(1);
    // The body turned the model by the timer before the controller counted it down.
    float t = k->controller->pStateHitRocketTime + kFrame;
    Quat spun = Quat::Euler(SlerpVector(KartScript::RestEuler(), {-480, 360, -360}, t));
    EXPECT_LT(Quat::Angle(k->kart->transform().localRotation, spun), 0.1f);
    int updatesBefore = d.driverUpdates;
    float peak = 0;
    // The frame limit ends the loop if the hit state is never left; the checks after it then fail
    // instead of the test hanging.
    while (k->kartState == KartScript::KartState::HIT && engine->time().frameCount < 1000) {
        RunFrames(1);
        peak = std::max(peak, k->transform().Position().y);
        EXPECT_NEAR(k->transform().Position().x, start.x, 1e-3f);
        EXPECT_NEAR(k->transform().Position().z, start.z, 1e-3f);
    }
    EXPECT_GT(d.driverUpdates, updatesBefore + 50) << "the driver runs during a rocket hit";
    // Rising at 13.4 against 0.35 x 60 (and the last frame's full gravity): about 4.
    EXPECT_GT(peak, 3.5f);
    EXPECT_LT(peak, 4.5f);
    // The frozen X and Z axes must be released again, or the kart could not drive on after
    // landing.
    EXPECT_EQ(k->pRigidBody->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_LT(Quat::Angle(k->kart->transform().localRotation, Quat::Euler(KartScript::RestEuler())), 0.01f);
    EXPECT_EQ(k->controller->controllerState, State::RACING);
    EXPECT_FALSE(k->controller->pGotHit);

    // The hit ends while the kart may still be falling, so landing is waited for separately. The
    // throttle is still held from before, which is why the kart drives off by itself.
    ASSERT_TRUE(RunUntil([&] { return k->isGrounded; }, 120));
    RunFrames(30);
    EXPECT_NEAR(k->transform().Position().y, 0, 0.05f);
    EXPECT_GT(k->currentSpeed, 5) << "driving again";
}

TEST_F(KartMovement, NothingMovesBeforeTheRaceOrWhilePaused) {
    KartScript* k = MakeKart();
    Settle();
    Driver(k).throttle = 1;
    for (auto state : {LevelScript::gameState::INTRO, LevelScript::gameState::COUNTDOWN}) {
        level->levelState = state;
        RunFrames(10);
        EXPECT_EQ(k->currentSpeed, 0);
    }
    level->levelState = LevelScript::gameState::RACE;
    // The level is already back in RACE, so only the pause can be holding the kart now.
    Data::pause = true;
    RunFrames(10);
    EXPECT_EQ(k->currentSpeed, 0);
    Data::pause = false;
    RunFrames(10);
    // The throttle was held throughout, so this shows that the zeros above came from the level
    // state and the pause, not from a missing input.
    EXPECT_GT(k->currentSpeed, 5);
}

TEST_F(KartMovement, ShadowFollowsTheGroundWhileTheKartFlies) {
    KartScript* k = MakeKart();
    Settle();
    EXPECT_NEAR(k->pKartShadow->transform().localPosition.y, 0.1f, 0.02f);
    k->Jump();
    RunFrames(10);
    float height = k->transform().Position().y;
    // Near the ground the formula below gives almost the resting value of 0.1, so the kart must be
    // clearly in the air for the check to mean anything.
    ASSERT_GT(height, 0.5f);
    // The shadow is moved down by nine tenths of the height and keeps its offset of 0.1: at a
    // height of 1 its local y is -0.8.
    EXPECT_NEAR(k->pKartShadow->transform().localPosition.y, -height * 0.9f + 0.1f, 0.02f);
}

}  // namespace
}  // namespace wk::game::test
