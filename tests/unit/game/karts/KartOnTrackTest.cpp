// Karts built by the track constructor on a real track, driven round by a
// pilot that steers at the path a little ahead: the body holds the road,
// meets walls and pads, and the controller counts laps.
#include <algorithm>
#include <cmath>

#include "KartFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiJoystick.h"
#include "game/karts/KartPlayer.h"
#include "game/race/TrackManager.h"

namespace wk::game::test {
namespace {

// Steers towards a point on the path a fixed distance ahead at full throttle. It never brakes, so
// the body has to hold the road at whatever speed it reaches.
class PathPilot : public KartController {
public:
    void UpdateSpecific() override {
        // Without a path the length is zero, and the division below would give no usable target.
        if (TrackData::trackLength <= 0) return;
        // Progress is a fraction of the lap, so the 15 units of lookahead are divided by the
        // length: on a track of 600 they are 0.025.
        Vec3 target = TrackData::PathPoint(trackProgression + 15 / TrackData::trackLength);
        Vec3 to = target - transform().Position();
        // The forward vector has length one, so this is the sideways distance to the target,
        // negative when it lies to the right. A target 2 units to the right gives -2 and an input
        // of 0.6; from about 3.3 units on, steering is at full lock.
        float c = Cross(to, transform().Forward()).y;
        inputHorAxis = std::clamp(-0.3f * c, -1.0f, 1.0f);
        inputVerAxis = 1;
    }
};

class KartOnTrack : public KartFixture {
protected:
    std::vector<KartScript*> BuildRace(const std::string& aTrack) {
        // Replaces the HeldInputs drivers the fixture registered. It has to happen before the race
        // is loaded, because the karts get their drivers while it is being built.
        for (const char* name : {"KartPlayer", "KartAI"})
            KartController::RegisterDriverClass(name, [](Object& o) { return o.AddComponent<PathPilot>(); });
        LoadTrackRace(aTrack);
        std::vector<KartScript*> karts;
        for (const Ref<KartScript>& k : TrackData::kartList) karts.push_back(k.get());
        return karts;
    }
};

class KartOnEveryTrack : public KartOnTrack, public ::testing::WithParamInterface<const char*> {};

TEST_P(KartOnEveryTrack, EightKartsLapTheTrackWithoutResets) {
    std::vector<KartScript*> karts = BuildRace(GetParam());
    ASSERT_EQ(karts.size(), 8u);
    ASSERT_EQ(TrackData::kartList.size(), 8u);
    ASSERT_GT(TrackData::trackLength, 100.0f);
    LogCapture log;
    // Time for 2.5 laps at 35 units per second, a little below the top speed of 40. A track of 700
    // units gets 50 seconds, or 3000 frames. Two laps are required, which leaves half a lap for
    // the start and the corners.
    const float seconds = 2.5f * TrackData::trackLength / 35.0f;
    RunFrames(static_cast<int>(seconds * 60));
    int resets = log.Count("Reset Vehicle, pfiew!");
    for (KartScript* k : karts) {
        SCOPED_TRACE(k->controller->controllerCharacter);
        EXPECT_GE(k->controller->laps, 2);
        // More than 5 units below the path at its own progress means that a kart has dropped
        // through the road.
        EXPECT_GT(k->transform().Position().y, TrackData::PathPoint(k->controller->trackProgression).y - 5);
    }
    EXPECT_EQ(resets, 0) << "no kart falls through the road or gets stuck";
    RecordProperty("resets", resets);
}

// The track name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, so an added track must keep to those.
INSTANTIATE_TEST_SUITE_P(Tracks, KartOnEveryTrack,
                         ::testing::Values("WesternTrack1", "WesternTrack2", "WesternTrack3", "CityTrack1", "CityTrack3",
                                           "FarmTrack3", "JurassicTrack1", "JurassicTrack2", "JurassicTrack4"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The human's kart on a real track, driven as a player does: the arrow
// keys, then a game controller's stick and buttons.
TEST_F(KartOnTrack, TheHumanDrivesWithTheKeyboardAndWithAController) {
    // Must come before the race is loaded, so that the human's kart is built with the real driver
    // and not with HeldInputs. The cast below checks this.
    RegisterKartPlayer();
    // The keys and the pad reach the driver through the on-screen stick's
    // feed from the named axes, as in the race interface.
    engine->CreateObject("Joystick")->AddComponent<UiJoystick>()->SetAxisFeed("Horizontal", "Vertical");
    LoadTrackRace("CityTrack1");
    KartScript* kart = TrackData::kartList.back().get();
    ASSERT_NE(dynamic_cast<KartPlayer*>(kart->controller.get()), nullptr);
    KartController& c = *kart->controller;
    for (const Ref<KartScript>& other : TrackData::kartList)  // a clear road ahead
        if (other.get() != kart) engine->Destroy(&other->object());
    // Done after the loop, because the loop runs over this same list. The human's kart is the last
    // in grid order.
    TrackData::kartList = {TrackData::kartList.back()};
    Input& input = *engine->Get<Input>();
    auto heading = [&] { return kart->transform().EulerAngles().y; };

    RunFrames(30);
    const Vec3 start = kart->transform().Position();
    input.SetKey("up", true);
    RunFrames(60);
    EXPECT_GT(kart->currentSpeed, 30) << "full throttle on the arrow key";
    EXPECT_GT(Distance(kart->transform().Position(), start), 15);
    const float before = heading();
    input.SetKey("left", true);
    RunFrames(20);
    EXPECT_LT(c.inputHorAxis, -0.9f);
    EXPECT_LT(math::DeltaAngle(before, heading()), -5) << "the left arrow turns the kart left";
    input.SetKey("left", false);
    input.SetKey("up", false);
    input.SetKey("down", true);
    // Long enough to brake from over 30 to a standstill and then start backing up.
    RunFrames(150);
    EXPECT_LT(kart->currentSpeed, 0) << "holding brake ends in reverse";
    input.SetKey("down", false);
    c.ResetKart();
    RunFrames(30);

    ASSERT_GE(input.AttachController(7, "Test pad"), 0);
    // Buttons and axes are addressed by slot, which need not equal the id 7 the controller was
    // attached with.
    const int pad = input.ControllerSlot(7);
    input.SetControllerButton(pad, ControllerButton::A, true);
    input.SetControllerAxis(pad, ControllerAxis::LeftX, 1);
    RunFrames(40);
    EXPECT_GT(c.inputHorAxis, 0.9f);
    EXPECT_EQ(c.inputVerAxis, 1);
    EXPECT_GT(kart->currentSpeed, 20) << "the pad's A button accelerates";
    // The button is released first, so that the throttle checked below can only come from the
    // stick.
    input.SetControllerButton(pad, ControllerButton::A, false);
    input.SetControllerAxis(pad, ControllerAxis::LeftX, 0);
    input.SetControllerAxis(pad, ControllerAxis::LeftY, 0.8f);
    RunFrames(20);
    EXPECT_EQ(c.inputVerAxis, 1) << "any forward push of the stick is full throttle";
}

}  // namespace
}  // namespace wk::game::test
