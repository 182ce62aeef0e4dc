// Karts built by the track constructor on a real track, driven round by a
// pilot that steers at the path a little ahead: the body holds the road,
// meets walls and pads, and the controller counts laps.
#include <algorithm>
#include <cmath>

#include "KartFixture.h"
#include "engine/core/Log.h"
#include "game/race/TrackManager.h"

namespace wk::game::test {
namespace {

class PathPilot : public KartController {
public:
    void UpdateSpecific() override {
        if (TrackData::trackLength <= 0) return;
        Vec3 target = TrackData::PathPoint(trackProgression + 15 / TrackData::trackLength);
        Vec3 to = target - transform().Position();
        float c = Cross(to, transform().Forward()).y;
        inputHorAxis = std::clamp(-0.3f * c, -1.0f, 1.0f);
        inputVerAxis = 1;
    }
};

class KartOnTrack : public KartFixture {
protected:
    std::vector<KartScript*> BuildRace(const std::string& aTrack) {
        for (const char* name : {"KartPlayer", "KartAI"})
            KartController::RegisterDriverClass(name, [](Object& o) { return o.AddComponent<PathPilot>(); });
        LoadTrackRace(aTrack);
        std::vector<KartScript*> karts;
        for (const Ref<KartScript>& k : TrackData::kartList) karts.push_back(k.get());
        return karts;
    }
};

TEST_F(KartOnTrack, EightKartsLapTheTrackWithoutResets) {
    std::vector<KartScript*> karts = BuildRace("WesternTrack1");
    ASSERT_EQ(karts.size(), 8u);
    ASSERT_EQ(TrackData::kartList.size(), 8u);
    ASSERT_GT(TrackData::trackLength, 100.0f);
    LogCapture log;
    const float seconds = 2.5f * TrackData::trackLength / 35.0f;
    RunFrames(static_cast<int>(seconds * 60));
    int resets = log.Count("Reset Vehicle, pfiew!");
    for (KartScript* k : karts) {
        SCOPED_TRACE(k->controller->controllerCharacter);
        EXPECT_GE(k->controller->laps, 2);
        EXPECT_GT(k->transform().Position().y, TrackData::PathPoint(k->controller->trackProgression).y - 5);
    }
    EXPECT_EQ(resets, 0) << "no kart falls through the road or gets stuck";
    RecordProperty("resets", resets);
}

}  // namespace
}  // namespace wk::game::test
