/*
 * Runs what human and computer karts share: naming, engine sounds, item timers, the fall check and
 * the state machine for hits and boosts. A driver class is registered by name, AddDriver creates
 * it on an object, and Initialize then binds it to a character and a player. Update advances the
 * item timers first and the current state last; UpdateTimedState hands over to the derived driver
 * through UpdateSpecific.
 */
#include "game/karts/KartController.h"

#include "game/race/LevelScript.h"

#include <algorithm>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/karts/KartData.h"
#include "game/karts/KartScript.h"
#include "game/race/TrackData.h"

namespace wk::game {

// Initialize looks a character up by the first column and stores the second as controllerName.
const std::array<std::array<std::string, 2>, 11> KartController::CharacterName = {{
    {"Rhino Bert", "犀牛伯特"},
    {"Albert von Schwein", "阿尔伯特·冯·施魏因"},
    {"Freddy Flamingo", "弗雷迪·弗拉明戈"},
    {"Elton The Dog", "埃尔顿狗"},
    {"Bruno", "布鲁诺"},
    {"Monkeyboy", "猴子男孩"},
    {"Jimmy Cats", "吉米猫"},
    {"Eugene", "尤金"},
    {"Sonny Crocker", "桑尼·克罗克"},
    {"Ali The Great", "伟大的阿里"},
    {"Miss Daisy", "黛西小姐"},
}};

namespace {

// A function-local static is built on first use, so a class can be registered during static
// initialization whatever order the source files start in.
std::map<std::string, KartController::DriverClass>& DriverClasses() {
    static std::map<std::string, KartController::DriverClass> classes;
    return classes;
}

const char* kEngineLoopClip = "Audio/SFX/Effects/KartEngineLoop_SFX";
const char* kEngineIdleClip = "Audio/SFX/Effects/KartEngineIdle_SFX";
const char* kSlideClip = "Audio/SFX/Effects/KartSlide_SFX";

std::shared_ptr<AudioClip> Clip(const std::string& aPath) {
    return Engine::Active().resources().Load<AudioClip>(aPath, AssetKind::AudioClip);
}

}  // namespace

// Without a level script the state reads as INTRO, so RaceIsRunning is false.
LevelScript::gameState RaceLevelState() {
    LevelScript* level = Scripts::levelScript.get();
    return level ? level->levelState : LevelScript::gameState::INTRO;
}

// FINISHED still counts, so the upside-down and stuck checks go on after the level has reached
// that state.
bool RaceIsRunning() {
    auto s = RaceLevelState();
    return s == LevelScript::gameState::RACE || s == LevelScript::gameState::FINISHED;
}

// Registering a name again replaces the earlier maker.
void KartController::RegisterDriverClass(const std::string& aClassName, DriverClass aMaker) {
    DriverClasses()[aClassName] = std::move(aMaker);
}

bool KartController::HasDriverClass(const std::string& aClassName) { return DriverClasses().count(aClassName) > 0; }

KartController* KartController::AddDriver(Object& anObject, const std::string& aClassName) {
    auto it = DriverClasses().find(aClassName);
    // An unknown name throws rather than returning null; HasDriverClass lets a caller ask first.
    if (it == DriverClasses().end()) throw DataError("No driver class " + aClassName + " is registered");
    return it->second(anObject);
}

int KartController::FindPositionOfKartController(const KartController& aKart) {
    return LevelScript::FindPositionOfKartController(aKart);
}

void KartController::Awake() {
    // A random start of 0 to 4 makes computer karts pick their first new lane at different
    // waypoints.
    pWaypointsToPass = Random::Range(0, 5);
    RegisterMessage("ResumeGameMusic", [this] { ResumeGameMusic(); });
}

void KartController::Initialize(const std::string& aControllerName, int aPlayer) {
    std::string n = SharedEntry({"Karts", aControllerName, "Name"}).s();
    Log::Message(n);
    // A name missing from the table is kept unchanged. KartAI::FireRockets compares controllerName
    // to leave out its own kart, so karts that share a name do not target each other.
    for (const auto& row : CharacterName)
        if (row[0] == n) {
            n = row[1];
            break;
        }
    controllerName = n;
    pKartScript = GetComponent<KartScript>();

    // Only a human player's kart gets the three sound sources; on others they stay unset, which
    // SetEngineClips allows for.
    if (aControllerName == Data::kartPlayerOne || (GameData::splitScreen && aControllerName == Data::kartPlayerTwo)) {
        auto source = [this](const char* aClip, int aPriority) {
            AudioSource* s = object().AddComponent<AudioSource>();
            s->clip = Clip(aClip);
            s->priority = aPriority;
            // Starts playing at volume 0, so the loop runs but is not heard until the volume is
            // raised.
            s->volume = 0;
            s->loop = true;
            s->Play();
            return s;
        };
        tEngineLoop = source(kEngineLoopClip, 2);
        tEngineIdle = source(kEngineIdleClip, 1);
        tKartSlide = source(kSlideClip, 3);
    }
    // Player 0 keeps the default axis names; player 1 reads "LookBackPlayer1" and "ResetPlayer1".
    if (aPlayer > 0) {
        playerInputLookBackAxis = "LookBack" + std::string("Player") + std::to_string(aPlayer);
        playerInputResetAxis = "Reset" + std::string("Player") + std::to_string(aPlayer);
    }
    playerID = aPlayer;
}

void KartController::ResetRaceData() {
    isFinished = false;
    laps = 0;
    pBeenHalfWay = true;
    lapTime = raceTime = 0;
}

void KartController::Update() {
    const float dt = Time::deltaTime();
    UpdateLapTimes();
    UpdateTrackProgression();
    UpdateEngineSound();

    if (pTankEquiped) {
        pStateEquipTankTime -= dt;
        if (pStateEquipTankTime < 0) {
            // In any other state the handicap is left to that state. When the state ends,
            // RestoreItemBonus finds the flag already cleared and does not bring the tank's value
            // back.
            if (controllerState == ControllerState::RACING) pSpeedHandicap = 0;
            if (IsHuman()) SetEngineClips(kEngineLoopClip, kEngineIdleClip);
            pTankEquiped = false;
        }
    }
    if (pHammerEquiped) {
        pStateEquipHammerTime -= dt;
        if (pStateEquipHammerTime < 0) {
            if (controllerState == ControllerState::RACING) pSpeedHandicap = 0;
            pHammerEquiped = false;
        }
    }

    // Fallen off: the height test compares 2y with the path point's height
    // less 30; a kart is also at least 15 below the path, so that a path
    // laid deep below zero does not reset karts that drive on it.
    if (TrackData::trackPath) {
        float y = transform().Position().y;
        Vec3 p = TrackData::PathPoint(trackProgression);
        // The first test amounts to y below half the path height less 15. On a path at 10 the kart
        // resets below -10; on one at -40 that test alone would reset it below -35, above the
        // path, so the second holds it back until -55.
        if (y < (p.y - y) - 30 && y < p.y - 15) ResetKart();
    }

    // at throws when playerID has no entry, so Initialize must be given a player number the table
    // holds.
    GameData::playerData.at(static_cast<size_t>(playerID)).playerControllerNitroEnabled =
        controllerState == ControllerState::HITTURBOPAD;
    SetSplashEmitting(controllerState == ControllerState::HITPUDDLE || controllerState == ControllerState::HITHAZARD);

    UpdateTimedState(dt);
}

// Called after a state has zeroed pSpeedHandicap, to give back the bonus of an item still
// equipped. With both equipped the hammer's value wins, being written last.
void KartController::RestoreItemBonus() {
    if (pTankEquiped) pSpeedHandicap = pTankSpeedHandicap;
    if (pHammerEquiped) pSpeedHandicap = pHammerSpeedHandicap;
}

// The hit and turbo states count down their own timer and return to RACING once it falls below
// zero. Hazard and tornado hits skip UpdateSpecific, so during them a computer driver neither
// steers anew nor uses items.
void KartController::UpdateTimedState(float dt) {
    switch (controllerState) {
    case ControllerState::RACING:
        if (RaceIsRunning()) {
            UpsideDownCheck();
            GetStuckCheck();
            pSpeechDelay -= dt;
            pHazardImmuneTime -= dt;
        }
        UpdateSpecific();
        break;
    case ControllerState::HITTURBOPAD:
        pStateTurboPadTime -= dt;
        // With over a second left the factor is 1 and the boost holds. In the last second it
        // shrinks every frame and the factors multiply up: 0.9 and then 0.8 leave 72% of the
        // boost.
        pSpeedHandicap *= math::Clamp01(pStateTurboPadTime);
        if (pStateTurboPadTime < 0) {
            controllerState = ControllerState::RACING;
            pSpeedHandicap = 0;
            RestoreItemBonus();
        }
        UpdateSpecific();
        break;
    case ControllerState::HITPUDDLE:
        pStatePuddleTime -= dt;
        if (pStatePuddleTime < 0) {
            pSpeedHandicap = 0;
            // Update has already set the splash for this frame from the old state, so without this
            // it would run one frame longer.
            SetSplashEmitting(false);
            RestoreItemBonus();
            pStateTurboPadTime = 0;
            pGotHit = false;
            controllerState = ControllerState::RACING;
        }
        UpdateSpecific();
        break;
    case ControllerState::HITHAZARD:
        pStateHazardTime -= dt;
        if (pStateHazardTime < 0) {
            pGotHit = false;
            pStateTurboPadTime = 0;
            SetSplashEmitting(false);
            controllerState = ControllerState::RACING;
        }
        break;
    case ControllerState::HITTORNADO:
        pStateHitTornadoTime -= dt;
        if (pStateHitTornadoTime < 0) {
            pGotHit = false;
            pStateTurboPadTime = 0;
            controllerState = ControllerState::RACING;
        }
        break;
    case ControllerState::HITROCKET:
    case ControllerState::HITHAMMER: {
        // A reference, so the countdown below changes the member that belongs to the current
        // state.
        float& t = controllerState == ControllerState::HITROCKET ? pStateHitRocketTime : pStateHitHammerTime;
        t -= dt;
        if (t < 0) {
            pGotHit = false;
            pStateTurboPadTime = 0;
            controllerState = ControllerState::RACING;
        }
        UpdateSpecific();
        break;
    }
    // No countdown here: the equipped time of both items runs in Update, whatever the state.
    case ControllerState::EQUIPTANK:
    case ControllerState::EQUIPHAMMER:
        UpdateSpecific();
        break;
    }
}

void KartController::SetEngineClips(const std::string& aLoop, const std::string& anIdle) {
    for (auto [source, clip] : {std::pair{tEngineLoop.get(), &aLoop}, std::pair{tEngineIdle.get(), &anIdle}}) {
        if (!source) continue;
        source->clip = Clip(*clip);
        // Play follows the change of clip so that the source starts on the new one.
        source->Play();
    }
}

}  // namespace wk::game
