// The human driver's frame: reset, driving or the finish and autopilot,
// cheats, the published summary and items, then the split-screen rubber band.
#include "game/karts/KartPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/UiJoystick.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/input/TouchControls.h"
#include "game/karts/KartScript.h"
#include "game/karts/KartSounds.h"
#include "game/race/MedalsManager.h"
#include "game/race/TrackData.h"

namespace wk::game {

std::function<void(int)> KartPlayer::finishRace;
std::function<void(int)> KartPlayer::failRace;
std::function<void(int)> KartPlayer::finishRaceSplitScreen;
std::function<void(int)> KartPlayer::failRaceSplitScreen;
std::function<void(int)> KartPlayer::showResultsCamera;
bool KartPlayer::driveItself = false;

namespace {

using Equip = void (KartController::*)();

// Item names as they stand in the held-item list, each with the method that uses it. UseItemAt
// looks names up here; a name without an entry calls nothing but is still counted down.
constexpr std::pair<const char*, Equip> kItemUses[] = {
    {"Rocket", &KartController::equipItemRocket}, {"Balloon", &KartController::equipItemBalloon},
    {"Turbo", &KartController::equipItemTurbo},   {"Tank", &KartController::equipItemTank},
    {"Homing", &KartController::equipItemHoming}, {"Tornado", &KartController::equipItemTornado},
    {"Block", &KartController::equipItemBlock},   {"Hammer", &KartController::equipItemHammer},
};

// Number pad keys, acting on release.
constexpr std::pair<const char*, Equip> kPadCheats[] = {
    {"[2]", &KartController::equipItemTurbo},  {"[3]", &KartController::equipItemRocket},
    {"[4]", &KartController::equipItemBalloon}, {"[5]", &KartController::equipItemTank},
    {"[6]", &KartController::equipItemHammer},  {"[7]", &KartController::equipItemBlock},
    {"[8]", &KartController::equipItemHoming},  {"[9]", &KartController::equipItemTornado},
    {"[0]", &KartController::hitItemRocket},
};

// Number row keys, acting on press: medal progress of 100.
constexpr std::pair<const char*, int> kMedalCheats[] = {
    {"1", MedalsManager::ALLCHARACTERS},   {"2", MedalsManager::ALLTRACKS},
    {"3", MedalsManager::BEATALLTIMES},    {"4", MedalsManager::COLLECT100ITEMS},
    {"5", MedalsManager::FIRSTPLACEALLTRACKS}, {"6", MedalsManager::HIT100TURBOPADS},
    {"7", MedalsManager::HIT25OPPONENTS},  {"8", MedalsManager::LOSE1RACE},
    {"9", MedalsManager::WIN100RACES},     {"0", MedalsManager::WIN1RACE},
};

void UpdateMedal(int aMedal, int aValue) {
    if (Scripts::medalsManager) Scripts::medalsManager->UpdateMedal(aMedal, aValue);
}

// Calling an empty std::function throws, so a handler that nobody has set is skipped here.
void Call(const std::function<void(int)>& aHandler, int aValue) {
    if (aHandler) aHandler(aValue);
}

}  // namespace

// Inputs are settled first, by the driver or the autopilot, and the summary is published after
// them. RubberBand comes last and reads the other player's record, which that player's own update
// writes.
void KartPlayer::UpdateSpecific() {
    const Input* input = engine().Get<Input>();
    const bool racing = RaceLevelState() == LevelScript::gameState::RACE;
    if (input && racing && input->GetAxis(playerInputResetAxis) > 0.1f) ResetKart();

    // driveItself takes over only while the race state is RACE; before that the driver's inputs
    // are still read, but hopping is not.
    if (!isFinished && !(driveItself && racing)) {
        ReadDriverInputs();
        if (racing) HopAndDrift();
    } else {
        // Runs on every frame after the finish, so ReportFinish itself has to make sure that the
        // result goes out once.
        if (isFinished) ReportFinish();
        Autopilot();
    }

    if (Data::cheats) Cheats();
    PublishSummary();
    if (GameData::splitScreen) RubberBand();
}

void KartPlayer::ReadDriverInputs() {
    const UiJoystick* joystick = TouchControls::Stick(playerID);
    Vec2 stick = joystick ? joystick->axis() : Vec2{};
    inputHorAxis = stick.x;
    // Any upward push is full throttle, while pulling down stays proportional: 0.2 gives 1, 0
    // gives 0 and -0.4 gives -0.4.
    inputVerAxis = stick.y > 0 ? 1.0f : stick.y;
    const Input* input = engine().Get<Input>();
    inputLookBack = input ? input->GetAxis(playerInputLookBackAxis) : 0.0f;
}

// Player 0 gets "Hop" and player 2 gets "HopPlayer2".
std::string KartPlayer::HopAxis() const {
    return "Hop" + (playerID > 0 ? "Player" + std::to_string(playerID) : std::string());
}

// Touch is asked first and works even without an Input. An axis defined for this player then
// decides alone, and the Z key counts only for player 0 when there is no such axis.
// UpdateEngineSound also calls this for the slide sound.
bool KartPlayer::DriftButtonHeld() const {
    if (TouchControls::PrimaryFire(playerID) > 0) return true;
    const Input* input = engine().Get<Input>();
    if (!input) return false;
    // Each split-screen player hops on a key of its own; alone, Z.
    if (input->HasAxis(HopAxis())) return input->GetButton(HopAxis());
    return playerID == 0 && input->GetKey("z");
}

// canJump allows one hop per press: the hop clears it and only a release sets it again. inputDrift
// stays 1 from the hop until the release, so a kart that lands with the button still held goes on
// drifting.
void KartPlayer::HopAndDrift() {
    const bool held = DriftButtonHeld();
    if (!pKartScript) return;
    KartScript& body = *pKartScript;
    if (!held) {
        body.canJump = true;
        inputDrift = 0;
        return;
    }
    // A press made in the air leaves canJump set, so the hop comes on landing if the button is
    // still held.
    if (body.canJump && body.isGrounded) {
        body.canJump = false;
        body.Jump();
        KartSounds::PlaySFX("Effects/KartJump");
        inputDrift = 1;
    }
}

// Called each frame once the kart has finished. In split screen the player's own finished flag
// stops a second report; with one player the level state FINISHED does.
void KartPlayer::ReportFinish() {
    // The finish is reported with this frame's time and place.
    PublishRaceRecord();
    const bool ahead = racePosition <= 3;
    if (GameData::splitScreen) {
        GameData::PlayerData& record = GameData::playerData.at(static_cast<size_t>(playerID));
        if (record.playerControllerIsFinished) return;
        // Set before the handlers run, so they already see this player as finished.
        record.playerControllerIsFinished = true;
        // Split-screen players are numbered from 1 and cameras from 0, so player 2 gets the camera
        // at index 1.
        Call(showResultsCamera, playerID - 1);
        FirstPlaceBookkeeping();
        Call(ahead ? finishRaceSplitScreen : failRaceSplitScreen, playerID);
        return;
    }
    if (RaceLevelState() == LevelScript::gameState::FINISHED) return;
    GameData::playerData.at(static_cast<size_t>(playerID)).playerControllerIsFinished = true;
    FirstPlaceBookkeeping();
    Call(ahead ? finishRace : failRace, playerID);
}

// The medal value is the number of different tracks won, not the number of wins: winning tracks A,
// B and A again reports 1, 2 and 2.
void KartPlayer::FirstPlaceBookkeeping() {
    if (racePosition != 1) return;
    Log::Warning("Check finished first list");
    auto& list = GameData::finishedFirstTracks;
    if (std::find(list.begin(), list.end(), Data::track) == list.end()) {
        Log::Warning("not in list");
        list.push_back(Data::track);
    }
    Log::Warning("count: " + std::to_string(list.size()));
    UpdateMedal(MedalsManager::FIRSTPLACEALLTRACKS, static_cast<int>(list.size()));
}

// Picks a new target point once the old one is passed, then steers at it with full throttle. The
// lane has to be chosen before TargetFromWaypoint, which uses it to place the target across the
// track.
void KartPlayer::Autopilot() {
    if (!TrackData::trackPath || TrackData::trackWaypoints.empty()) return;
    const int i = TrackData::NextWaypointIndex(trackProgression);
    // Progression falls back to 0 at the line, so a target at the last waypoint would never count
    // as passed. With waypoints from 0.03 to 0.97, a kart at 0.01 is not beyond 0.97, but this
    // test lets it move on to the next target.
    const bool crossedLine = trackProgression < TrackData::trackFirstWaypointAlpha &&
                             pTargetProgression == TrackData::trackLastWaypointAlpha;
    if (trackProgression >= pTargetProgression || crossedLine) {
        // A lane is kept for at least ten waypoints before another is drawn.
        if (--pWaypointsToPass <= 0) {
            pWaypointsToPass = 10 + Random::Range(0, 5);
            float v = LANES[static_cast<size_t>(Random::Range(0, static_cast<int>(LANES.size())))];
            const float old = pPathOffsetPercentage;
            // A lane change moves at most a quarter of the width at a time: going from 0.2 towards
            // 0.9 gives 0.45.
            if (std::fabs(v - old) > 0.25f) v = old + (v > old ? 0.25f : -0.25f);
            pPathOffsetPercentage = std::clamp(v, 0.0f, 1.0f);
        }
        TargetFromWaypoint(i);
    }

    const Vec3 position = transform().Position();
    const Vec3 forward = transform().Forward();
    // On level ground this is the sideways distance from the kart's heading line to the target,
    // with a sign for the side. A value of -2 steers by 0.6, and beyond about 3.3 units the
    // steering is at full lock.
    const float c = Cross(pTargetPosition - position, forward).y;
    // Looks a tenth of the path beyond the waypoint and drifts if that point lies behind the
    // kart's sideways axis, more than 90 degrees off its heading.
    const Vec3 q = TrackData::PathPoint(TrackData::trackWaypoints.at(static_cast<size_t>(i)).alpha + 0.1f);
    inputDrift = Angle(forward, q - position) > 90 ? 1.0f : 0.0f;
    inputHorAxis = std::clamp(-0.3f * c, -1.0f, 1.0f);
    inputVerAxis = 1;
    const Input* input = engine().Get<Input>();
    inputLookBack = input ? input->GetAxis(playerInputLookBackAxis) : 0.0f;
}

void KartPlayer::Cheats() {
    const Input* input = engine().Get<Input>();
    if (!input) return;
    // Kept out of the table because hitPuddle takes an argument and the table holds methods
    // without any.
    if (input->GetKeyUp("[1]")) hitPuddle("WaterDefault");
    for (const auto& [key, action] : kPadCheats)
        if (input->GetKeyUp(key)) (this->*action)();
    for (const auto& [key, medal] : kMedalCheats)
        if (input->GetKeyDown(key)) UpdateMedal(medal, 100);
}

// Items are used before the lists are copied, so the record shows what is left after this frame's
// use.
void KartPlayer::PublishSummary() {
    PublishRaceRecord();
    UseItems();
    GameData::PlayerData& record = GameData::playerData.at(static_cast<size_t>(playerID));
    record.playerControllerItems = items;
    record.playerControlleritemsCount = itemsCount;
}

void KartPlayer::PublishRaceRecord() {
    GameData::PlayerData& record = GameData::playerData.at(static_cast<size_t>(playerID));
    record.playerControllerTrackProgression = trackProgression;
    // Laps go on counting after the finish; the record stops at the race's.
    record.playerControllerLaps = std::min(laps, GameData::raceLaps);
    // raceTime holds the laps already completed and lapTime the current one; 60 and 31.5 publish
    // 91.5. A lap's end moves lapTime into raceTime, so the sum does not jump there.
    record.playerControllerRaceTime = lapTime + raceTime;
    record.playerControllerRacePosition = racePosition;
}

// Slot 0 of player 0 gives "UseItem"; slot 1 of player 2 gives "UseSecondItemPlayer2".
std::string KartPlayer::ItemAxis(int aSlot) const {
    return std::string(aSlot == 0 ? "UseItem" : "UseSecondItem") +
           (playerID > 0 ? "Player" + std::to_string(playerID) : std::string());
}

// The button and the touch control report being held, so playerInputUsePressed turns them into one
// use per press. A hit kart returns before that flag is touched, so a press begun during the hit
// and still held afterwards can use the item then.
void KartPlayer::UseItems() {
    if (pGotHit) return;
    const Input* input = engine().Get<Input>();
    const bool pressed = TouchControls::SecondaryFire(playerID) > 0 || (input && input->GetButton(ItemAxis(0)));
    if (!pressed) playerInputUsePressed = false;
    if (pressed && !playerInputUsePressed) {
        playerInputUsePressed = true;
        UseItemAt(0);
    }
    // The second held item has a key of its own.
    if (input && input->GetButtonDown(ItemAxis(1))) UseItemAt(1);
}

// items and itemsCount run in parallel and must be changed together. An empty slot does nothing.
void KartPlayer::UseItemAt(size_t aSlot) {
    if (items.size() <= aSlot || itemsCount.size() <= aSlot) return;
    // Copied, because the method that uses the item may change the list and leave a reference
    // dangling.
    const std::string item = items[aSlot];
    for (const auto& [name, use] : kItemUses)
        if (item == name) (this->*use)();
    // The use may have removed or replaced the item; its count is then no longer this slot's to
    // lower.
    if (items.size() <= aSlot || itemsCount.size() <= aSlot || items[aSlot] != item) return;
    // A count of 3 becomes 2 and the item stays; 1 becomes 0 and the slot goes, which moves a
    // second item to the front.
    if (--itemsCount[aSlot] <= 0) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(aSlot));
        itemsCount.erase(itemsCount.begin() + static_cast<std::ptrdiff_t>(aSlot));
    }
}

// Only the player in the worse race position gets a handicap; UpdateKartBehavior adds it to that
// kart's top speed.
void KartPlayer::RubberBand() {
    const GameData::PlayerData& other = GameData::playerData.at(playerID == 1 ? 2 : 1);
    if (racePosition <= other.playerControllerRacePosition) {
        pRubberbandHandicap = 0;
        return;
    }
    const float length = TrackData::trackLength;
    const float d = length * (trackProgression + static_cast<float>(laps)) -
                    length * (other.playerControllerTrackProgression + static_cast<float>(other.playerControllerLaps));
    // d is this kart's lead in track units, negative when behind. At -30 the product is -12,
    // clamped to -8, so top speed rises by 8; at -10 nothing changes; above 20 it drops by 8.
    pRubberbandHandicap = d <= -30 || d > 20 ? -std::clamp(0.4f * d, -8.0f, 8.0f) : 0.0f;
}

// The name is the one KartScript::Initialize puts together from "Kart" and "Player" when it adds
// the driver.
void RegisterKartPlayer() {
    KartController::RegisterDriverClass("KartPlayer", [](Object& anObject) -> KartController* {
        return anObject.AddComponent<KartPlayer>();
    });
}

}  // namespace wk::game
