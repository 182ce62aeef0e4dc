/*
 * Drives a computer kart by writing the same steering and throttle fields that the controller base
 * class holds. UpdateSpecific, called from KartController::UpdateTimedState, moves the target
 * along the waypoints, steers towards it, sets the speed and then handles items. RegisterKartAI
 * must have run before AddDriver can create this class by name.
 */
#include "game/karts/KartAI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/data/GameData.h"
#include "game/karts/KartScript.h"
#include "game/race/TrackData.h"

namespace wk::game {

namespace {
constexpr float kFreeItemPeriod = 1.5f;
constexpr float kRocketReach = 35;
constexpr float kRocketLineDegrees = 4;

// Entry 0 is the single player, 1 and 2 are the split-screen players. The lower race position is
// the better one, and on a tie player two is used.
const GameData::PlayerData& ReferenceHuman() {
    if (!GameData::splitScreen) return GameData::playerData[0];
    const GameData::PlayerData& one = GameData::playerData[1];
    const GameData::PlayerData& two = GameData::playerData[2];
    return one.playerControllerRacePosition < two.playerControllerRacePosition ? one : two;
}
}  // namespace

void KartAI::UpdateSpecific() {
    if (!TrackData::trackPath || TrackData::trackWaypoints.empty()) return;
    const float dt = Time::deltaTime();

    const int i = TrackData::NextWaypointIndex(trackProgression);
    const bool passed = trackProgression >= pTargetProgression;
    // Past the finish line the progression drops back towards 0 and would stay below a target near
    // the end of the lap. With a target of 0.98 on the last waypoint and a first waypoint at 0.02,
    // a progression of 0.01 counts as having passed it.
    const bool wrapped =
        trackProgression < TrackData::trackFirstWaypointAlpha && pTargetProgression == TrackData::trackLastWaypointAlpha;
    if (passed || wrapped) {
        if (--pWaypointsToPass <= 0) ChooseLane();
        TargetFromWaypoint(i);
    }

    const float c = Cross(pTargetPosition - transform().Position(), transform().Forward()).y;
    CalculateSpeed();
    // Steering saturates at 3 once the cross product reaches 10 either way; a value of 5 gives 3 *
    // -0.5 = -1.5.
    inputHorAxis = 3 * std::clamp(-0.1f * c, -1.0f, 1.0f);
    inputVerAxis = pAISpeed;

    if (pGotFirstPickupCrate) {
        pItemPickupCheatTime += dt;
        if (pItemPickupCheatTime > kFreeItemPeriod) {
            pItemPickupCheatTime = 0;
            hitPickupItem();
        }
    }

    // Comes after the steering is set because FireRockets may overwrite inputHorAxis to aim. With
    // no items UseItems returns before drawing a delay, so it is tried again on the next frame.
    if (pItemUseDelay > 0)
        pItemUseDelay -= dt;
    else
        UseItems();
}

void KartAI::ChooseLane() {
    pWaypointsToPass = 10 + Random::Range(0, 5);
    float v = LANES[static_cast<size_t>(Random::Range(0, static_cast<int>(LANES.size())))];
    const float old = pPathOffsetPercentage;
    // A lane change moves at most a quarter of the width: from 0.2, a draw of 0.8 gives 0.45.
    if (std::abs(v - old) > 0.25f) v = old + (v > old ? 0.25f : -0.25f);
    pPathOffsetPercentage = std::clamp(v, 0.0f, 1.0f);
}

void KartAI::CalculateSpeed() {
    // Returns without touching pRubberbandHandicap, which keeps its last value in these cases.
    if (controllerState != ControllerState::RACING || pHammerEquiped || pTankEquiped) {
        pAISpeed = 1;
        return;
    }
    const GameData::PlayerData& human = ReferenceHuman();
    const float L = TrackData::trackLength;
    // Lead over the human along the track, laps included: positive when this kart is ahead,
    // negative when it is behind.
    const float d = L * (trackProgression + static_cast<float>(laps)) -
                    L * (human.playerControllerTrackProgression + static_cast<float>(human.playerControllerLaps));
    // The penalty is 4 for first and second place and grows by 2 per place after that, so fifth
    // loses 10.
    const float positionPenalty = std::max(4.0f, 2.0f * static_cast<float>(racePosition));
    if (d <= -10 || d > 5) {
        pAISpeed = 3;
        // A kart 50 behind in fifth place gets 20 - 10 = 10; one 20 ahead in first gets -8 - 4 =
        // -12. The distance part stays between -10 and 25.
        pRubberbandHandicap = -std::clamp(0.4f * d, -25.0f, 10.0f) - positionPenalty;
    } else {
        pAISpeed = 1.5f;
        pRubberbandHandicap = 10 - positionPenalty;
    }
}

void KartAI::UseItems() {
    if (controllerState != ControllerState::RACING || items.empty()) return;
    // Drawn before the item is tried, so a rocket that is held back also waits 4 to 8 seconds for
    // its next attempt.
    pItemUseDelay = Random::Range(0.0f, 4.0f) + 4;
    const std::string& item = items.front();
    if (item == "Rocket") {
        if (!FireRockets()) return;
    } else if (item == "Balloon") {
        pItemUseDelay = Random::Range(0.0f, 0.5f) + 0.5f;
        equipItemBalloon();
    } else if (item == "Homing") {
        // In first place nothing is launched, but the count below still drops, so the item is
        // thrown away.
        if (racePosition >= 2) equipItemHoming();
    } else if (item == "Turbo") {
        equipItemTurbo();
    } else if (item == "Tank") {
        equipItemTank();
    } else if (item == "Tornado") {
        equipItemTornado();
    } else if (item == "Block") {
        equipItemBlock();
    } else if (item == "Hammer") {
        equipItemHammer();
    }
    if (items.empty() || itemsCount.empty()) return;
    // items and itemsCount run in parallel: the front entry of both goes once its count is used
    // up, which keeps the indexes matched.
    if (--itemsCount.front() <= 0) {
        items.erase(items.begin());
        itemsCount.erase(itemsCount.begin());
    }
}

bool KartAI::FireRockets() {
    const Vec3 own = transform().Position();
    const Vec3 forward = transform().Forward();
    const float ownRace = trackProgression + static_cast<float>(laps);
    // Firing can change the kart list; walk a copy.
    const std::vector<Ref<KartScript>> karts = TrackData::kartList;
    for (const Ref<KartScript>& kart : karts) {
        if (!kart || !kart->controller) continue;
        const KartController& k = *kart->controller;
        if (k.controllerName == controllerName) continue;
        if (k.pGotHit || k.pTankEquiped) continue;
        // Only karts ahead in the race are targets; the small margin keeps one at practically
        // equal progress out.
        if (k.trackProgression + static_cast<float>(k.laps) <= ownRace + 0.00001f) continue;
        const Vec3 at = k.transform().Position();
        if (Distance(at, own) >= kRocketReach) continue;
        // Aims 2 units in front of the target, along its own heading, to allow for its movement.
        const Vec3 a = at + 2.0f * k.transform().Forward() - own;
        if (Angle(forward, a) < kRocketLineDegrees) {
            equipItemRocket();
        } else {
            // Not lined up yet: this replaces the lane steering for the frame, turning towards the
            // target, and the rocket stays in the list.
            inputHorAxis = std::clamp(-0.6f * Cross(a, forward).y, -2.0f, 2.0f);
            return false;
        }
    }
    // Also reached when no kart ahead is in reach; UseItems then counts the rocket as used.
    return true;
}

void RegisterKartAI() {
    KartController::RegisterDriverClass("KartAI", [](Object& anObject) { return anObject.AddComponent<KartAI>(); });
}

}  // namespace wk::game
