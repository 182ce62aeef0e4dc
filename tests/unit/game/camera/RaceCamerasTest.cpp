// The race cameras, headless: cameras are components, so every view is
// checked through the camera objects' transforms, rects and switches. The
// tests step a camera the way one frame with one physics step does
// (Update, then UpdateCamera), since no head-up display exists here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/GameContent.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraScript.h"
#include "game/camera/SkyboxCameraScript.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Loader.h"
#include "game/data/Scripts.h"
#include "game/karts/KartController.h"
#include "game/karts/KartLinks.h"
#include "game/karts/KartPlayer.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

// A driver whose inputs the test sets; it does nothing by itself.
class SetInputs : public KartController {
public:
    void Update() override {}
};

// The intro slot test adds this value up to predict how many steps a dummy holds the camera, and
// the mouse test rolls the input by it.
constexpr float kStep = 1.0f / 60.0f;

// Camera list, track data, level data and the start callback are static, so they outlive a test.
// The fixture resets the camera and track state on both sides of each test, and gives every test
// one level, one kart at the origin and one driver without a physics body.
class RaceCameras : public wk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Data::Init(content::ReadAsset("Globals.txt"), content::ReadAsset("SharedData.txt"));
        TrackData::ResetForTests();
        CameraManager::ResetForTests();
        // The callback is static but captures this fixture, so TearDown has to clear it before the
        // fixture goes away. Counting the calls lets the tests check that the countdown was
        // started exactly once.
        CameraScript::startSequence = [this] { ++startSequences; };
        Data::scene = "Level";
        Data::track = "TestTrack";
        level = engine->CreateObject("Level")->AddComponent<LevelScript>();
        engine->FlushPending();
        kart = engine->CreateObject("TestKart");
        driver = kart->AddComponent<SetInputs>();
    }

    void TearDown() override {
        // The lambda set in SetUp points into this fixture, so it must not stay installed once the
        // test is over.
        CameraScript::startSequence = nullptr;
        CameraManager::ResetForTests();
        TrackData::ResetForTests();
        GameFixture::TearDown();
    }

    // A camera added as the loading check adds it, following the kart.
    CameraScript* AddCamera(int aPlayer = 0) {
        // The manager creates the object and enters it in its list. The flush comes before the
        // component is fetched and set up, so the script is no longer pending when SetupCamera
        // gives it its target.
        Object* o = CameraManager::AddCamera();
        engine->FlushPending();
        auto* script = o->GetComponent<CameraScript>();
        // "Kart" picks the entry below CarCameraSettings in the shared data. The player is 0 in a
        // single view and 1 or 2 in split screen.
        script->SetupCamera(kart, "Kart", aPlayer);
        return script;
    }

    // n frames of one physics step each, for every camera.
    void Step(int n = 1) {
        // Within one step the cameras run in list order, each doing its Update and UpdateCamera
        // before the next one starts. The engine's own frame does not run here, so a test that
        // also needs moving clips or swept-up objects has to call RunFrames itself.
        for (int i = 0; i < n; ++i)
            for (const Ref<Object>& o : CameraManager::cameraList) {
                auto* script = o->GetComponent<CameraScript>();
                script->Update();
                script->UpdateCamera();
            }
    }

    // The position is the centre and the size is the full extent: a ground box centred at y -0.5
    // with height 1 has its top at 0, and a ramp centred at y 1 with height 2 has its top at 2.
    // The expected camera heights rest on this.
    Object* Box(const std::string& aName, const Vec3& aCenter, const Vec3& aSize, int aLayer) {
        Object* o = engine->CreateObject(aName);
        o->layer = aLayer;
        o->transform().SetPosition(aCenter);
        o->AddComponent<BoxCollider>()->SetSize(aSize);
        engine->FlushPending();
        return o;
    }

    // A bare object serving as a position and a heading, with the yaw in degrees about the
    // vertical axis. The intro and TV cameras read its transform, so it gets no components.
    Object* Dummy(const std::string& aName, const Vec3& aPosition, float aYaw = 0) {
        Object* o = engine->CreateObject(aName);
        o->transform().SetPosition(aPosition);
        o->transform().SetRotation(Quat::Euler(0, aYaw, 0));
        return o;
    }

    // Writes the state directly, so a test can enter the countdown, race or finish without playing
    // through what comes before. The cameras act on it at the next Step.
    void SetState(LevelScript::gameState aState) { level->levelState = aState; }

    LevelScript* level = nullptr;
    Object* kart = nullptr;
    SetInputs* driver = nullptr;
    int startSequences = 0;
};

// The tolerance applies to each axis separately, not to the distance. A mismatch is reported at
// the lines below and the test carries on, so with several calls in one test the values in the
// message tell which one failed.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(RaceCameras, AddCameraNamesAndListsCamerasAndGetActiveCameraTakesTheFirstActiveOne) {
    EXPECT_EQ(CameraManager::GetActiveCamera(), nullptr);
    Object* first = CameraManager::AddCamera();
    Object* second = CameraManager::AddCamera();
    engine->FlushPending();
    EXPECT_EQ(first->name, "Camera1");
    EXPECT_EQ(second->name, "Camera2");
    EXPECT_EQ(CameraManager::activeCamera.get(), first);
    Camera* view = first->GetComponent<Camera>();
    ASSERT_NE(view, nullptr);  // the template's camera
    // The view starts switched off. The camera script turns it on once it is stepped, as the intro
    // and countdown tests show.
    EXPECT_FALSE(view->enabled());
    EXPECT_FALSE(view->DrawsLayer(Layers::Skybox));
    EXPECT_FALSE(view->DrawsLayer(Layers::Interface));
    EXPECT_TRUE(view->DrawsLayer(Layers::Ground));
    // Without split screen the second camera is switched off.
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(CameraManager::GetActiveCamera(), first);
    // The lookup follows the objects' active switches at the time of the call, so swapping them
    // changes the answer without telling the manager.
    first->SetActive(false);
    second->SetActive(true);
    EXPECT_EQ(CameraManager::GetActiveCamera(), second);
    second->SetActive(false);
    EXPECT_EQ(CameraManager::GetActiveCamera(), second);  // none active: the last
}

TEST_F(RaceCameras, ResetDestroysEveryCameraAndEmptiesTheList) {
    GameData::splitScreen = true;
    Object* first = CameraManager::AddCamera();
    CameraManager::AddCamera();
    // References are kept besides the raw pointer because they turn false once their object is
    // destroyed, which a raw pointer cannot show.
    Ref<Object> a = first, b = CameraManager::cameraList[1];
    CameraManager::Reset();
    EXPECT_TRUE(CameraManager::cameraList.empty());
    EXPECT_EQ(CameraManager::GetActiveCamera(), nullptr);
    // The list is empty as soon as Reset returns, while the objects themselves are checked after a
    // frame has run, which gives deferred destruction time to finish.
    RunFrames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(CameraManager::activeCamera);
    // Names are numbered afresh after a reset, so the next camera is Camera1 again and not
    // Camera3.
    EXPECT_EQ(CameraManager::AddCamera()->name, "Camera1");
}

TEST_F(RaceCameras, SetupCameraReadsTheKartSettingAndSplitScreenNarrowsTheView) {
    CameraScript* single = AddCamera(0);
    EXPECT_EQ(single->target.get(), kart);
    EXPECT_GT(single->distance, 0);
    EXPECT_GT(single->height, 0);
    // The first camera was set up before this switch and keeps its full field of view, so it
    // serves as the yardstick for the 20 degrees taken off the second one.
    GameData::splitScreen = true;
    CameraScript* split = AddCamera(2);
    EXPECT_EQ(split->playerID, 2);
    EXPECT_FLOAT_EQ(split->defaultFov, single->defaultFov - 20);
    EXPECT_FLOAT_EQ(split->nitroFov, single->nitroFov - 20);

    // This reference reaches into the loaded shared data, so the change below is seen by the next
    // SetupCamera. SetUp loads the data anew for the following test.
    Dict& setting = *(*(*Data::Shared)["CarCameraSettings"]->d())["Kart"]->d();
    setting.Set("FOV", DicEntry::Make("wide"));
    try {
        single->SetupCamera(kart, "Kart", 0);
        ADD_FAILURE() << "a string field of view was accepted";
    } catch (const DataError& e) {
        // The message has to name the whole path of the bad entry, so that whoever edits the data
        // can find it.
        EXPECT_NE(std::string(e.what()).find("CarCameraSettings/Kart/FOV"), std::string::npos) << e.what();
    }
}

TEST_F(RaceCameras, WithoutAHeadUpDisplayThePhysicsStepLeavesTheCameraAlone) {
    CameraScript* camera = AddCamera();
    TrackData::introCameraList = {Dummy("CameraAnimation01", {0, 10, 0})};
    // These are whole engine frames, unlike Step. Calling UpdateCamera directly with a dummy
    // listed would switch the view on at the first step, so a view that is still off shows that
    // the engine's physics step did not drive the camera.
    RunFrames(30);
    EXPECT_EQ(level->levelState, LevelScript::gameState::INTRO);
    EXPECT_FALSE(camera->camera()->enabled());
    EXPECT_EQ(startSequences, 0);
}

// Each dummy holds the camera until the first step whose accumulated time
// exceeds the duration; the last 2 % of a slot is not carried by the dummy.
class IntroSlots : public RaceCameras, public ::testing::WithParamInterface<float> {};

TEST_P(IntroSlots, EachDummyHoldsTheCameraForItsSlotThenTheCountdownStarts) {
    const float duration = GetParam();
    int slotSteps = 0;
    // The count repeats the float additions instead of dividing, because rounding decides whether
    // sixty steps of 1/60 already exceed a duration of 1. With a duration of 0 the first
    // comparison is 0 > 0, which is false, so the slot still lasts one step.
    for (float t = 0; !(t > duration);) {
        t += kStep;
        ++slotSteps;
    }
    Object* sky = engine->CreateObject("SkyboxCamera");
    // Switched off first, so that finding it on at the end proves the intro did it.
    sky->AddComponent<Camera>()->SetEnabled(false);
    TrackData::skyboxCamera = sky;
    CameraScript* camera = AddCamera();
    std::vector<Object*> dummies = {Dummy("CameraAnimation01", {0, 30, 0}, 0), Dummy("CameraAnimation02", {50, 5, 0}, 90),
                                    Dummy("CameraAnimation03", {0, 3, -8}, 180)};
    for (Object* d : dummies) TrackData::introCameraList.emplace_back(d);
    TrackData::introCameraAnimationDuration = duration;

    for (int slot = 0; slot < 3; ++slot) {
        for (int s = 1; s <= slotSteps; ++s) {
            // Checked before every step, so a countdown that comes too early stops the test at the
            // exact slot and step.
            ASSERT_EQ(level->levelState, LevelScript::gameState::INTRO) << "slot " << slot << " step " << s;
            Step();
            EXPECT_TRUE(camera->camera()->enabled());
            // This holds even after the dummy has let go of the camera, because these dummies
            // stand still and the camera stays where it was left.
            ExpectNear(camera->transform().Position(), dummies[slot]->transform().Position());
            // The camera looks along the dummy's backward direction.
            ExpectNear(camera->transform().Forward(), -dummies[slot]->transform().Forward());
            const float t = camera->pIntroAnimationTime;
            // Being carried means being a child of the dummy. For a duration of 1 the limit is
            // 0.98: step 58 is at about 0.967 and still carried, step 59 at about 0.983 and no
            // longer.
            const bool carried = camera->transform().Parent() == &dummies[slot]->transform();
            // The last step of a slot is left out because it has already reset the time and moved
            // on to the next dummy; the checks after the loop cover it. With a duration of 0 every
            // step is a last step.
            if (s < slotSteps) {
                EXPECT_EQ(carried, !(t > 0.98f * duration)) << "slot " << slot << " step " << s;
            }
        }
        EXPECT_EQ(camera->pIntroCameraIndex, slot + 1);
        EXPECT_EQ(camera->pIntroAnimationTime, 0);  // the excess is dropped
        EXPECT_EQ(camera->transform().Parent(), nullptr);
    }
    // The step that ends the third slot also changes the state and calls the start callback; no
    // extra step is needed.
    EXPECT_EQ(level->levelState, LevelScript::gameState::COUNTDOWN);
    EXPECT_EQ(startSequences, 1);
    EXPECT_TRUE(sky->GetComponent<Camera>()->enabled());
}

// One second is the ordinary case, and zero is the shortest slot, in which each dummy gets a
// single step.
INSTANTIATE_TEST_SUITE_P(Durations, IntroSlots, ::testing::Values(1.0f, 0.0f));

TEST_F(RaceCameras, WithoutIntroDummiesTheCountdownStartsAtOnceWithTheViewOn) {
    CameraScript* camera = AddCamera();
    // SetUp cleared the track data, so the intro list is empty and a single step has to go
    // straight to the countdown.
    Step();
    EXPECT_EQ(level->levelState, LevelScript::gameState::COUNTDOWN);
    EXPECT_EQ(startSequences, 1);
    EXPECT_TRUE(camera->camera()->enabled());
}

// The expected viewports of both cameras for one layout. Along the split axis camera one takes the
// half that begins at 0.5 and camera two the half that begins at 0.
struct SplitCase {
    bool vertical;
    Rect one, two;
};

class SplitScreen : public RaceCameras, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitScreen, TheIntroFillsTheScreenThroughCameraOneAndTheHalvesAppearAtTheCountdown) {
    // Set before the cameras are added, because SetupCamera reads the split screen switch.
    GameData::splitScreen = true;
    GameData::verticalSplit = GetParam().vertical;
    CameraScript* one = AddCamera(1);
    CameraScript* two = AddCamera(2);
    Object* extraSky = engine->CreateObject("SkyboxCamera");
    extraSky->AddComponent<Camera>()->SetEnabled(false);
    TrackData::extraSkyboxCamera = extraSky;
    TrackData::introCameraList = {Dummy("CameraAnimation01", {0, 20, 0})};
    TrackData::introCameraAnimationDuration = 1;

    // Ten steps are about 0.17 s of a slot of one second, so the intro is still running when the
    // viewports are checked.
    Step(10);
    EXPECT_TRUE(one->camera()->enabled());
    EXPECT_FALSE(two->camera()->enabled());
    EXPECT_EQ(one->camera()->rect, (Rect{0, 0, 1, 1}));

    SetState(LevelScript::gameState::COUNTDOWN);
    Step();
    EXPECT_TRUE(two->camera()->enabled());
    EXPECT_TRUE(extraSky->GetComponent<Camera>()->enabled());
    EXPECT_EQ(one->camera()->rect, GetParam().one);
    EXPECT_EQ(two->camera()->rect, GetParam().two);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SplitScreen,
                         ::testing::Values(SplitCase{true, {0.5f, 0, 1, 1}, {0, 0, 0.5f, 1}},
                                           SplitCase{false, {0, 0.5f, 1, 1}, {0, 0, 1, 0.5f}}));

TEST_F(RaceCameras, TheCountdownViewStandsBehindTheKartWithoutSmoothing) {
    CameraScript* camera = AddCamera();
    kart->transform().SetPosition({10, 0, 5});
    kart->transform().SetRotation(Quat::Euler(0, 90, 0));  // facing +x
    SetState(LevelScript::gameState::COUNTDOWN);
    // A single step must reach the final place, since the countdown view is not smoothed. With the
    // kart facing +x, behind it means a smaller x.
    Step();
    ExpectNear(camera->transform().Position(), Vec3{10 - camera->distance, camera->height, 5});
    // The camera aims at a point lookatHeight above the kart's position, not at the position
    // itself.
    Vec3 look = (Vec3{10, camera->lookatHeight, 5} - camera->transform().Position()).Normalized();
    ExpectNear(camera->transform().Forward(), look);
    EXPECT_FLOAT_EQ(camera->camera()->fieldOfView, camera->defaultFov);
}

TEST_F(RaceCameras, AShakeOfOneAndAHalfFallsBelowATenthAfter53Steps) {
    CameraScript* camera = AddCamera();
    SetState(LevelScript::gameState::RACE);
    CameraManager::ShakeCamera(1.5f, 0);
    CameraManager::ShakeCamera(0.1f, 0);  // a smaller shake does not lower it
    EXPECT_FLOAT_EQ(camera->shakeAmount, 1.5f);
    // The two bounds fix the decay to one exact step. A loss of 5 % per step fits them: 1.5 x
    // 0.95^52 is about 0.104 and 1.5 x 0.95^53 about 0.099.
    Step(52);
    EXPECT_GE(camera->shakeAmount, 0.1f);
    // If each axis stays within the shake amount, the vector is at most the diagonal of that cube,
    // the amount times the square root of 3. The small addend absorbs rounding.
    EXPECT_LE(camera->shakeVector.Magnitude(), camera->shakeAmount * std::sqrt(3.0f) + 1e-6f);
    Step();
    EXPECT_LT(camera->shakeAmount, 0.1f);
}

TEST_F(RaceCameras, InSplitScreenAShakeReachesThatPlayersCamera) {
    GameData::splitScreen = true;
    CameraScript* one = AddCamera(1);
    CameraScript* two = AddCamera(2);
    CameraManager::ShakeCamera(1.5f, 2);
    EXPECT_EQ(one->shakeAmount, 0);
    EXPECT_FLOAT_EQ(two->shakeAmount, 1.5f);
    // There is nothing to compare here; the call just has to return without finding a player 3.
    CameraManager::ShakeCamera(1.5f, 3);  // no such camera
}

struct ChaseCase {
    bool lookBack, nitro;
    // Negative is behind the kart and positive in front: -1 rests one chase distance behind, 3
    // rests three distances ahead, looking back.
    float along;  // kart forward offset of the resting camera, in chase distances
    bool useNitroDistance;
};

class ChaseView : public RaceCameras, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseView, TheCameraSettlesBehindOrInFrontOfTheStandingKart) {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200}, Layers::Ground);
    CameraScript* camera = AddCamera();
    kart->transform().SetRotation(Quat::Euler(0, 180, 0));  // facing -z
    SetState(LevelScript::gameState::RACE);
    // The slot is 0 because AddCamera was called with its default player.
    GameData::playerData[0].playerControllerNitroEnabled = GetParam().nitro;
    driver->inputLookBack = GetParam().lookBack ? 1.0f : 0.0f;
    // The chase view is smoothed, so it gets two seconds of steps to come within a hundredth of
    // its resting place.
    Step(120);
    const float d = GetParam().useNitroDistance ? camera->nitroDistance : camera->distance;
    // The kart's forward is -z, hence the minus sign: an offset of -1 gives z = +d, which is
    // behind it.
    ExpectNear(camera->transform().Position(), Vec3{0, camera->height, -GetParam().along * d}, 1e-2f);
    // It always faces the kart.
    Vec3 toKart = (Vec3{0, camera->lookatHeight, 0} - camera->transform().Position()).Normalized();
    // A dot product of 0.999 allows an angle of about 2.6 degrees.
    EXPECT_GT(Dot(camera->transform().Forward(), toKart), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChaseView,
                         ::testing::Values(ChaseCase{false, false, -1, false}, ChaseCase{false, true, -1, true},
                                           ChaseCase{true, false, 3, false}, ChaseCase{true, true, 3, true}));

TEST_F(RaceCameras, TheChaseViewKeepsItsHeightAboveRaisedGroundUnderIt) {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200}, Layers::Ground);
    CameraScript* camera = AddCamera();
    SetState(LevelScript::gameState::RACE);
    // Ground two units higher where the camera wants to be, behind the kart.
    Box("Ramp", {0, 1, -camera->distance}, {4, 2, 4}, Layers::Ground);
    Step(120);
    EXPECT_NEAR(camera->transform().Position().y, 2 + camera->height, 1e-2f);
    // Scenery off the ground layer is ignored.
    engine->DestroyImmediate(engine->Find("Ramp"));
    // The crate has the ramp's place and size, so the layer is the one thing that can make the
    // height differ.
    Box("Crate", {0, 1, -camera->distance}, {4, 2, 4}, Layers::Default);
    Step(120);
    EXPECT_NEAR(camera->transform().Position().y, camera->height, 1e-2f);
}

TEST_F(RaceCameras, SteeringBanksTheChaseViewAgainstTheTurnAndRollsWithIt) {
    CameraScript* camera = AddCamera();
    SetState(LevelScript::gameState::RACE);
    Step(60);
    // Taken after the view has settled, so the differences below come from the one steered step.
    // This local hides the fixture's level.
    const Vec3 level = camera->transform().EulerAngles();
    driver->inputHorAxis = 1;
    camera->targetSpeed = 20;  // no kart body here to copy it from
    Step();
    EXPECT_NEAR(camera->bankOffset, -1.5f, 1e-5f);  // 0.1 of the way to -1.5 x |0.5 x 20|
    Vec3 banked = camera->transform().EulerAngles();
    // Both angles scale with the bank offset of 1.5: the yaw gains about 0.236 degrees and the
    // roll loses about 0.056. DeltaAngle is needed because an angle just below 0 may be read as
    // one just below 360.
    EXPECT_NEAR(math::DeltaAngle(level.y, banked.y), 0.075f * 2.1f * 1.5f, 1e-2f);
    EXPECT_NEAR(math::DeltaAngle(level.z, banked.z), -0.075f * 0.5f * 1.5f, 1e-2f);
}

TEST_F(RaceCameras, TheRightMouseButtonLooksAroundTheKartByTheOptionsSensitivityAndInversion) {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200}, Layers::Ground);
    CameraScript* camera = AddCamera();
    SetState(LevelScript::gameState::RACE);
    Input& input = *engine->Get<Input>();
    struct Look {
        float turned, tilt;  // degrees about the kart from behind it; the view's upward slope
    };
    // Drags the mouse by (dx, dy) window units with the right button held, then lets the view settle.
    auto drag = [&](float aSensitivity, bool anInverted, float dx, float dy) {
        // The options are set before the button goes down, so the whole drag runs under one
        // sensitivity and one direction.
        GameData::sensitivity = aSensitivity;
        GameData::invertMouse = anInverted;
        input.SetMousePosition({600, 300});
        input.SetMouseButton(1, true);
        input.Roll(kStep);
        // One step runs with the button held at the starting point, so the movement that follows
        // is measured from there.
        Step();
        input.SetMousePosition({600 + dx, 300 + dy});
        Step(120);
        const Vec3 at = camera->transform().Position();
        // The angle is 0 directly behind the kart, and a camera at x 1, z -1 would give 45
        // degrees. The side is dropped, since only the amount is compared. The tilt is the y part
        // of a unit vector, so 0.2 is about 11.5 degrees above level.
        Look look{std::fabs(std::atan2(at.x, -at.z)) * 180 / kPi, camera->transform().Forward().y};
        input.SetMouseButton(1, false);
        input.Roll(kStep);
        RunFrames(90);  // released: the view swings back
        Step(120);
        // Each drag must end back at rest, otherwise the next one would start from a turned view
        // and the measurements could not be compared.
        ExpectNear(camera->transform().Position(), Vec3{0, camera->height, -camera->distance}, 0.05f);
        return look;
    };
    const Look slow = drag(2.5f, false, 100, 0), fast = drag(7.5f, false, 100, 0);
    // A clear turn is required first, because the ratio below would mean nothing if the slow drag
    // had barely moved the view.
    EXPECT_GT(slow.turned, 5);
    EXPECT_NEAR(fast.turned / slow.turned, 3, 0.2f) << "three times the sensitivity, three times the turn";
    // A drag of no length gives the tilt with the button merely held, which is the baseline for
    // both vertical drags.
    const float level = drag(5, false, 0, 0).tilt;
    const Look up = drag(5, false, 0, 100), upInverted = drag(5, true, 0, 100);
    EXPECT_GT(up.tilt, level + 0.2f) << "moving the mouse up looks up";
    EXPECT_LT(upInverted.tilt, level - 0.2f) << "inverted, down";
}

TEST_F(RaceCameras, TheTvViewJumpsToTheLastCameraInRangeAndNarrowsWithDistance) {
    CameraScript* camera = AddCamera();
    SetState(LevelScript::gameState::FINISHED);
    Object* tvA = Dummy("CameraTV01", {-20, 8, 40});
    Object* tvB = Dummy("CameraTV02", {20, 8, 40});
    TrackData::tvCameraList = {tvA, tvB};
    // The lists run in parallel: the dummy at an index marks the stretch of track that the TV
    // camera at the same index covers. Range is measured from the dummy, not from the camera.
    TrackData::tvCameraDummyList = {Dummy("CameraTVDummy01", {0, 0, 50}), Dummy("CameraTVDummy02", {0, 0, 70})};

    // The kart is still at the origin, 50 and 70 from the dummies, and the view starts at the
    // first camera.
    camera->ShowResultsCamera();
    EXPECT_TRUE(camera->showResultsCamera);
    ExpectNear(camera->transform().Position(), tvA->transform().Position());

    kart->transform().SetPosition({0, 0, 60});  // 10 from both dummies
    Step();
    ExpectNear(camera->transform().Position(), tvB->transform().Position());
    // The second dummy is now 40 away and out of range, so the view returns to the first camera.
    kart->transform().SetPosition({0, 0, 30});  // 20 from the first only
    Step();
    ExpectNear(camera->transform().Position(), tvA->transform().Position());
    kart->transform().SetPosition(tvA->transform().Position() + Vec3{0, 0, -150});  // out of range: the camera stays
    Step();
    ExpectNear(camera->transform().Position(), tvA->transform().Position());
    // The field of view stops at 4 however far the kart goes. At 150 the narrowing is already
    // complete.
    EXPECT_FLOAT_EQ(camera->camera()->fieldOfView, 4);

    kart->transform().SetPosition(tvA->transform().Position() + Vec3{0, 0, -50});
    Step();
    // At 50 from the camera the view is halfway between its default and 4, so the full narrowing
    // is reached at 100. A default of 60, for example, would give 32 here.
    EXPECT_NEAR(camera->camera()->fieldOfView, camera->defaultFov + (4 - camera->defaultFov) * 0.5f, 1e-3f);
    Vec3 toKart = (kart->transform().Position() - camera->transform().Position()).Normalized();
    EXPECT_GT(Dot(camera->transform().Forward(), toKart), 0.999f);  // no pan without steering

    // A new setup leaves the TV view.
    camera->SetupCamera(kart, "Kart", 0);
    EXPECT_FALSE(camera->showResultsCamera);
}

TEST_F(RaceCameras, TheSkyboxCameraTurnsWithItsViewAtTheOriginInTheSameViewport) {
    GameData::splitScreen = true;
    CameraScript* view = AddCamera(1);
    view->transform().SetPosition({40, 3, -70});
    view->transform().SetRotation(Quat::Euler(10, 75, 0));
    view->camera()->rect = {0.5f, 0, 1, 1};
    Object* sky = game::Loader::LoadSceneObject("Shared", "Cameras/SkyboxCamera");
    ASSERT_NE(sky, nullptr);
    engine->FlushPending();
    auto* follow = sky->GetComponent<SkyboxCameraScript>();
    ASSERT_NE(follow, nullptr);
    Camera* skyCamera = sky->GetComponent<Camera>();
    EXPECT_FALSE(skyCamera->enabled());
    EXPECT_EQ(skyCamera->cullingMask, static_cast<uint32_t>(Layers::Mask(Layers::Skybox)));
    EXPECT_LT(skyCamera->depth, view->camera()->depth);
    // Set before Initialize, which stores the camera's current field of view as its default. The
    // unusual value shows at the end that the view's own field of view is not copied.
    skyCamera->fieldOfView = 50;
    follow->Initialize(&view->transform());
    EXPECT_EQ(sky->name, "SkyboxCamera");
    EXPECT_EQ(follow->defaultFov, 50);
    follow->Update();
    // The view stands at (40, 3, -70), yet the sky camera stays at the origin and takes over the
    // rotation alone, so driving never shifts the backdrop.
    ExpectNear(sky->transform().Position(), Vec3::Zero());
    ExpectNear(sky->transform().Forward(), view->transform().Forward());
    EXPECT_EQ(skyCamera->rect, view->camera()->rect);
    EXPECT_EQ(skyCamera->fieldOfView, 50);
}

TEST_F(RaceCameras, OnARealTrackTheRaceBuildsItsCamerasAndTheIntroFliesAlongMovingDummies) {
    // The level was created in SetUp but has not run a frame yet, so the kart and track chosen
    // here are the ones it loads.
    Data::kartPlayerOne = "Rhino";
    Data::track = "CityTrack1";
    ASSERT_TRUE(RunUntil([&] { return level->levelLoaded; }, 600));
    ASSERT_EQ(CameraManager::cameraList.size(), 1u);
    Object* view = CameraManager::cameraList[0].get();
    auto* camera = view->GetComponent<CameraScript>();
    Object* player = engine->Find("KartRhino");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(camera->target.get(), player);
    EXPECT_EQ(view->GetComponent<Camera>()->depth, 2);
    EXPECT_EQ(view->GetComponent<Camera>()->clearFlags, ClearFlags::DepthOnly);
    ASSERT_TRUE(TrackData::skyboxCamera);
    EXPECT_EQ(TrackData::skyboxCamera->GetComponent<SkyboxCameraScript>()->parentCamera.get(), view);
    EXPECT_EQ(engine->Find("CityTrack1Skybox_Prefab")->layer, Layers::Skybox);

    // The dummies carry their clip, so each is followed for one second, and moves meanwhile.
    EXPECT_EQ(TrackData::introCameraAnimationDuration, 1);
    ASSERT_EQ(TrackData::introCameraList.size(), 4u);
    int steps = 0;
    Vec3 start = TrackData::introCameraList[0]->transform().Position();
    // The step limit keeps the loop from running forever if the intro never ends.
    while (level->levelState == LevelScript::gameState::INTRO && steps < 600) {
        RunFrames(1);
        // RunFrames advances the dummies' clips but leaves the camera alone, as no head-up display
        // exists, so the camera is stepped by hand after each frame.
        camera->UpdateCamera();
        ++steps;
        if (steps == 30) {
            EXPECT_GT(Distance(start, camera->transform().Position()), 1.0f) << "the first dummy stands still";
            EXPECT_TRUE(view->GetComponent<Camera>()->enabled());
            EXPECT_TRUE(TrackData::skyboxCamera->GetComponent<Camera>()->enabled());
        }
    }
    // Four dummies at about 61 steps each make 244. The tolerance allows one step of rounding per
    // dummy.
    EXPECT_NEAR(steps, 4 * 61, 4);
    EXPECT_EQ(startSequences, 1);

    camera->UpdateCamera();  // the countdown view behind the kart
    const Vec3 kart = player->transform().Position();
    ExpectNear(camera->transform().Position(),
               kart - player->transform().Forward() * camera->distance + Vec3::Up() * camera->height, 1e-2f);

    // The karts and the human driver reach the camera through their links.
    EXPECT_EQ(KartLinks::activeCamera(), view);
    KartLinks::shakeCamera(1.5f, 0);
    EXPECT_FLOAT_EQ(camera->shakeAmount, 1.5f);
    KartPlayer::showResultsCamera(0);
    EXPECT_TRUE(camera->showResultsCamera);
    ExpectNear(camera->transform().Position(), TrackData::tvCameraList[0]->transform().Position());

    // Leaving the level has to clear the static camera list, so the next race starts without
    // cameras from this one.
    level->QuitGame();
    EXPECT_TRUE(CameraManager::cameraList.empty());
}

}  // namespace
}  // namespace wk::game
