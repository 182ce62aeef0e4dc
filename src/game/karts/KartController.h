#pragma once
// One race participant: the driver's inputs, the race record (progression,
// laps, times, position), the items held, and the timed conditions that a
// hit, a pad or an item puts the kart in.
//
// Each frame, in order: lap time; track progression and the line; engine
// sound; tank and hammer timers; the fall check; the nitro flag; the splash;
// then the state's own step, which ends with the driver's UpdateSpecific
// except while the kart spins on a hazard or is thrown by a tornado.
//
// States (timer, speed handicap): RACING (-, 0 or the tank/hammer bonus),
// HITTURBOPAD (2 s, 30 fading in the last second), HITPUDDLE (0.5 s, -30),
// HITHAZARD (1 s, 0, no driving), HITTORNADO (1 s, 0, no driving),
// HITROCKET and HITHAMMER (1 s, 0). Every timed state returns to RACING
// when its timer drops below 0.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/race/LevelScript.h"

namespace wk {
class AudioSource;
}

namespace wk::game {

class KartScript;

class KartController : public Behaviour {
public:
    enum class ControllerState {
        RACING = 0,
        HITTURBOPAD = 1,
        HITPUDDLE = 2,
        HITHAZARD = 3,
        HITTORNADO = 4,
        HITROCKET = 5,
        HITHAMMER = 6,
        EQUIPTANK = 7,
        EQUIPHAMMER = 8,
    };

    Ref<KartScript> pKartScript;
    float inputHorAxis = 0;
    float inputVerAxis = 0;
    float inputDrift = 0;
    float inputLookBack = 0;
    bool isAIController = false;
    int playerID = 0;
    std::string playerInputLookBackAxis = "LookBack";
    std::string playerInputResetAxis = "Reset";
    bool playerInputUsePressed = false;
    std::string controllerCharacter = "Default";
    std::string controllerName = "NotSet";
    float trackProgression = 0;
    int laps = 0;
    bool isFinished = false;
    int racePosition = -1;
    float lapTime = 0;
    float raceTime = 0;
    // Times the kart was put back on the track.
    int resets = 0;
    std::vector<std::string> items;
    std::vector<int> itemsCount;
    float pTargetProgression = 0;
    int pSplineKnot = 0;
    Vec3 pSplineTangent;
    Vec3 pTargetPosition;
    bool pBeenHalfWay = true;
    bool pDrivingOffTrack = false;
    float pUpsideDownTime = 0;
    float pGetStuckTime = 0;
    ControllerState controllerState = ControllerState::RACING;
    bool pGotHit = false;
    bool pTankEquiped = false;
    bool pHammerEquiped = false;
    float pSpeedHandicap = 0;
    float pStatePuddleTime = 0;
    float pStateTurboPadTime = 0;
    float pStateHitRocketTime = 0;
    float pStateHitHammerTime = 0;
    float pStateHitTornadoTime = 0;
    float pStateHazardTime = 0;
    float pStateEquipTankTime = 0;
    float pStateEquipHammerTime = 0;
    float pHazardImmuneTime = 0;
    float pTankSpeedHandicap = 7;
    float pHammerSpeedHandicap = 2;
    float pPathOffsetPercentage = 0.5f;
    // The lanes a driver may pick, as path offsets across the AI border.
    static constexpr std::array<float, 5> LANES = {0, 0.25f, 0.5f, 0.75f, 1};
    int pWaypointsToPass = 0;
    float pItemUseDelay = 0;
    float pItemPickupCheatTime = 0;
    bool pGotFirstPickupCrate = false;
    float pAISpeed = 1;
    float pRubberbandHandicap = 0;
    Ref<Object> pPuddleSplash;
    float pSpeechDelay = 1;
    Ref<AudioSource> tEngineLoop, tEngineIdle, tKartSlide;

    // Display names: the name in the Shared data, the name shown.
    static const std::array<std::array<std::string, 2>, 11> CharacterName;

    // On creation: the waypoints before the first lane choice.
    void Awake() override;
    // Once per frame, after the physics steps (order in the header comment).
    void Update() override;
    // The driver fills the inputs; called last in the frame's update.
    virtual void UpdateSpecific() {}
    // Whether the driver holds the hop-and-drift button (the slide sound follows it).
    virtual bool DriftButtonHeld() const;

    void Initialize(const std::string& aControllerName, int aPlayer = 0);
    void ResetRaceData();

    void hitPuddle(const std::string& aPuddleName);
    void hitTurboPad();
    void hitHazard(const std::string& aHazardName);
    void hitItemRocket();
    void hitItemHammer();
    void hitItemTornado();
    void hitItemBlock();
    void hitPickupItem();

    void equipItemTurbo();
    void equipItemRocket();
    void equipItemBalloon();
    void equipItemTank();
    void equipItemHammer();
    void equipItemBlock();
    void equipItemHoming();
    void equipItemTornado();

    void ResetKart();
    Vec3 GetResetPosition(const Vec3& aCurrentPosition);
    void FindNewWaypoint();
    // Steers at waypoint `anIndex`: its path point moved across the road to
    // the lane fraction pPathOffsetPercentage between the AI borders.
    void TargetFromWaypoint(int anIndex);
    void BuildPuddleSplash();
    void ResumeGameMusic();

    // Driver classes by name ("KartPlayer", "KartAI"): each adds its
    // component to the object and returns it.
    using DriverClass = std::function<KartController*(Object&)>;
    static void RegisterDriverClass(const std::string& aClassName, DriverClass aMaker);
    static bool HasDriverClass(const std::string& aClassName);
    // Adds the named driver; throws DataError for an unknown class.
    static KartController* AddDriver(Object& anObject, const std::string& aClassName);

    // 1-based place of the kart in GameData::kartPosition, or -1.
    static int FindPositionOfKartController(const KartController& aKart);
    // 1-based place in GameData::finishList, or -1 before the finish.
    static int FinishPlace(const KartController& aKart);
    // A finish time that keeps a later arrival behind every earlier finisher
    // within 0.01 s of it.
    static float TieFreeFinishTime(float aTime);

protected:
    void UpdateLapTimes();
    void UpdateTrackProgression();
    void UpdateEngineSound();
    void UpsideDownCheck();
    void GetStuckCheck();
    void PlayItemSFX(const std::string& anAudioSource);
    void PlayCharacterSFX(const std::string& anAudioSource);
    void SpawnExhaustNitroEffect();
    void SpawnExhaustTankEffect();

private:
    void UpdateTimedState(float aDeltaTime);
    void Launch(ControllerState aState, float& aTimer);
    // While counting, the timer grows by the frame time and past the limit
    // puts the kart back; otherwise it is cleared.
    void CountTowardsReset(bool aCounting, float& aTimer, float aLimit);
    void RestoreItemBonus();
    void SetSplashEmitting(bool anOn);
    void SetSplashMaterial(const std::string& aName, const std::string& aTable, const std::string& aDefault,
                           const std::string& aFolder);
    void SetEngineClips(const std::string& aLoop, const std::string& anIdle);
    void Voice(const std::string& aSuffix) {
        PlayCharacterSFX("Characters/" + controllerCharacter + "/" + controllerCharacter + aSuffix);
    }
    bool IsHuman() const { return !isAIController; }
    // A point `aDistance` along the kart model's up axis (the driving direction).
    Vec3 AlongModel(float aDistance) const;
};

// The race phase, read through Scripts::levelScript; INTRO without a level.
LevelScript::gameState RaceLevelState();
bool RaceIsRunning();  // RACE or FINISHED

}  // namespace wk::game
