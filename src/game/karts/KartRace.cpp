// The race record of a participant: lap and race time, progression along
// the track path, the start/finish line, the finish list, the engine
// sound, and putting the kart back on the track.
#include <cmath>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineShape.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/karts/KartController.h"
#include "game/karts/KartData.h"
#include "game/karts/KartScript.h"
#include "game/karts/KartSounds.h"
#include "game/race/TrackData.h"

namespace wk::game {

namespace {

// Stream formatting drops trailing zeros: 83.25 stays "83.25", where std::to_string would give
// "83.250000".
std::string Number(float aValue) {
    std::ostringstream out;
    out << aValue;
    return out.str();
}

// Without a Rigidbody the speed is 0, so the upside-down and stuck checks treat the object as
// standing still.
float BodySpeed(const Object& anObject) {
    const Rigidbody* body = anObject.GetComponent<Rigidbody>();
    return body ? body->velocity().Magnitude() : 0.0f;
}

}  // namespace

// Times within 0.01 s of an earlier finisher's are a tie, kept apart by
// arrival: the later kart goes 0.01 s behind. (Equal race times differ in
// their last bits from kart to kart, so a later arrival could otherwise be
// listed ahead.)
float KartController::TieFreeFinishTime(float aTime) {
    constexpr float kTie = 0.01f;
    for (;;) {
        // Finds the earliest finisher later than aTime minus 0.01. With 60.00 and 60.01 listed,
        // 60.005 first moves behind 60.00 to 60.01, then behind that one to 60.02, where it is
        // free.
        auto near = GameData::finishList.upper_bound(aTime - kTie);
        if (near == GameData::finishList.end() || near->first >= aTime + kTie) return aTime;
        const float behind = near->first + kTie;
        // Rounding can make the step behind a finisher no step at all; returning here keeps the
        // loop from running forever.
        if (behind <= aTime) return aTime;
        aTime = behind;
    }
}

// The list is ordered by time, so the place is the position in it, counted from 1. A kart that is
// not listed gets -1.
int KartController::FinishPlace(const KartController& aKart) {
    int place = 1;
    for (const auto& [time, kart] : GameData::finishList) {
        if (kart.get() == &aKart) return place;
        ++place;
    }
    return -1;
}

// Stops at the finish, which freezes the total time that is published.
void KartController::UpdateLapTimes() {
    if (RaceIsRunning() && !isFinished) lapTime += Time::deltaTime();
}

// Finds the kart's nearest point on the path, then counts laps and the finish from it. A finished
// kart takes its place from the finish list, so the laps it drives afterwards do not affect it.
void KartController::UpdateTrackProgression() {
    SplineShape* path = TrackData::trackPath.get();
    if (!path) {
        Log::Warning("Warning! Early out at UpdateTrackProgression, no track path found!");
        return;
    }
    racePosition = isFinished ? FinishPlace(*this) : FindPositionOfKartController(*this);
    Spline::Nearest nearest = path->NearestPoint(transform().Position(), 10);
    pSplineKnot = nearest.knot;
    pSplineTangent = nearest.tangent;
    trackProgression = nearest.alpha;

    // A lap counts only after the half-way mark has been seen, so rolling back and forth over the
    // line adds nothing. Each window spans 0.008 of the path, which is 8 units on a track of 1000.
    if (trackProgression >= 0.5f && trackProgression < 0.508f && !pBeenHalfWay) pBeenHalfWay = true;

    if (trackProgression >= 0 && trackProgression < 0.008f && pBeenHalfWay) {
        pBeenHalfWay = false;
        laps += 1;
        // laps is the number of the lap being driven: in a race of 3, reaching 3 starts the final
        // lap and reaching 4 is the finish.
        if (laps == GameData::raceLaps && IsHuman()) {
            KartSounds::SetMusicVolume("GameMusic", 0);
            KartSounds::StopAllSFX();
            KartSounds::PlaySFX("Jingles/FinalLap");
            // Brings back the music silenced above after 3 seconds. The method is found by this
            // name, so the two must be renamed together.
            Invoke("ResumeGameMusic", 3);
        }
        bool lapEnds = true;
        if (IsHuman()) {
            if (isFinished) {
                lapTime = 0;
                lapEnds = false;
            } else {
                KartSounds::PlaySFX("Interface/Lap");
            }
        }
        // On the finishing crossing isFinished is still false, so the last lap is added to
        // raceTime before the finish below reads it.
        if (lapEnds) {
            if (!isFinished) raceTime += lapTime;
            lapTime = 0;
        }
    }

    if (laps > GameData::raceLaps && !isFinished) {
        isFinished = true;
        // ReportFinish marks the record only after isFinished is set, so a human's own crossing
        // normally comes before the mark and later arrivals under the same playerID after it.
        if (GameData::playerData.at(static_cast<size_t>(playerID)).playerControllerIsFinished)
            KartSounds::PlaySFX("Interface/RankFinish");
        // The list is keyed by time, so this must come before the insertion: an equal key would
        // replace the earlier finisher.
        raceTime = TieFreeFinishTime(raceTime);
        GameData::finishList[raceTime] = this;
        // Its place in the finish order, not the order before the line.
        racePosition = FinishPlace(*this);
        Log::Message(controllerName + " is Finished " + std::to_string(racePosition) + "! Racetime:" + Number(raceTime));
    }
}

bool KartController::DriftButtonHeld() const { return GameData::touchPrimaryFire > 0; }

void KartController::UpdateEngineSound() {
    if (!tEngineLoop || !tEngineIdle || !tKartSlide) return;
    auto level = RaceLevelState();
    if (Data::muteAllSound || Data::pause || level == LevelScript::gameState::INTRO ||
        level == LevelScript::gameState::FINISHED) {
        tEngineLoop->volume = tEngineIdle->volume = tKartSlide->volume = 0;
        return;
    }
    float s = pKartScript ? pKartScript->currentSpeed : 0.0f;
    // The engine revs with this kart's own throttle (its keys, pad or stick):
    // in split screen one player's key is not the other's gas.
    const bool throttle = inputVerAxis > 0;
    // Throttle gives half the volume and speed the rest, up to speed 5: with throttle at speed 3
    // the loop plays at 0.8.
    tEngineLoop->volume = (throttle ? 0.5f : 0.0f) + std::min(0.5f, s / 10);
    bool grounded = pKartScript && pKartScript->isGrounded;
    tKartSlide->volume = s > 1 && DriftButtonHeld() && grounded ? 1.0f : 0.0f;
    // Pitch rises with speed, to 1.39 at speed 30, and does not drop below 1 in reverse.
    tEngineLoop->pitch = tKartSlide->pitch = std::max(1.0f, s * 0.013f + 1);
    // The idle sound fades as speed grows: 0.75 at speed 10 and silent from 40.
    tEngineIdle->volume = 1 - std::min(1.0f, s / 40);
}

// Resets the kart once the condition has held for longer than aLimit seconds. A call without it
// starts the count again, and each check has its own timer.
void KartController::CountTowardsReset(bool aCounting, float& aTimer, float aLimit) {
    if (!aCounting) {
        aTimer = 0;
        return;
    }
    aTimer += Time::deltaTime();
    if (aTimer > aLimit) {
        ResetKart();
        aTimer = 0;
    }
}

void KartController::UpsideDownCheck() {
    if (BodySpeed(object()) >= 2) return;
    // A dot product below 0.3 means a tilt of more than about 73 degrees.
    CountTowardsReset(Dot(transform().Up(), Vec3::Up()) < 0.3f, pUpsideDownTime, 1);
}

void KartController::GetStuckCheck() {
    if (BodySpeed(object()) >= 2) return;
    // Throttle held either way while the kart hardly moves counts as stuck; letting go clears the
    // count.
    CountTowardsReset(inputVerAxis > 0.1f || inputVerAxis < -0.1f, pGetStuckTime, 2);
}

void KartController::ResetKart() {
    Transform& root = transform();
    // GetResetPosition also sets trackProgression, which the next line needs to find a point a
    // little further along.
    root.SetPosition(GetResetPosition(root.Position()));
    Vec3 ahead = TrackData::PathPoint(trackProgression + 0.028f);
    // This second call moves trackProgression on to the point ahead, so FindNewWaypoint below
    // searches from there.
    root.LookAt(GetResetPosition(ahead));
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetVelocity(Vec3::Zero());
        body->SetAngularVelocity(Vec3::Zero());
    }
    // UpdateKartBehavior rebuilds the velocity from currentSpeed, so without this the kart would
    // shoot off at its old speed.
    if (pKartScript) pKartScript->currentSpeed = 0;
    FindNewWaypoint();
    ++resets;
    Log::Message("Reset Vehicle, pfiew!");
}

// Gives the nearest point on the path and, as a side effect, stores its knot, tangent and
// progression. Without a path the position comes back unchanged and nothing is stored.
Vec3 KartController::GetResetPosition(const Vec3& aCurrentPosition) {
    SplineShape* path = TrackData::trackPath.get();
    if (!path) return aCurrentPosition;
    Log::Message(path->object().name);
    Spline::Nearest nearest = path->NearestPoint(aCurrentPosition, 10);
    pSplineKnot = nearest.knot;
    pSplineTangent = nearest.tangent;
    trackProgression = nearest.alpha;
    return nearest.point;
}

void KartController::FindNewWaypoint() {
    if (!TrackData::trackPath || TrackData::trackWaypoints.empty()) return;
    TargetFromWaypoint(TrackData::NextWaypointIndex(trackProgression));
}

// Places the target across the track at pPathOffsetPercentage, from 0 at the left border to 1 at
// the right.
void KartController::TargetFromWaypoint(int anIndex) {
    const TrackData::Waypoint& w = TrackData::trackWaypoints.at(static_cast<size_t>(anIndex));
    pTargetProgression = w.alpha;
    pTargetPosition = TrackData::PathPoint(w.alpha);
    Vec3 towards = TrackData::PathPoint(w.alpha + 0.035f) - pTargetPosition;
    Vec3 r = Quat::LookRotation(towards, Vec3::Up()) * Vec3::Right();
    float left = w.leftWidth * TrackData::trackAIBorder;
    float right = w.rightWidth * TrackData::trackAIBorder;
    // Steps to the left border, then back across by the lane's share. With left 4, right 6 and a
    // lane of 0.5 that is -4 + 5, one unit right of the path.
    pTargetPosition -= r * left;
    pTargetPosition += r * pPathOffsetPercentage * (left + right);
}

void KartController::ResumeGameMusic() {
    KartSounds::SetMusicVolume("GameMusic", SharedEntry({"Misc", "MusicVolume"}).f());
}

}  // namespace wk::game
