#pragma once
// The body of a kart: an arcade movement model on a rigid body with frozen
// rotation and its own gravity. A signed speed along a drift-bent forward
// vector, steering by turning the root, drift with a yaw kick on release, a
// hop, alignment of the visible model and the shadow to the ground, the
// street material under the kart, hit reactions and contacts.
//
// Each frame (nothing while paused, nothing outside RACE and FINISHED):
// wheel travel; the state's own step (HIT and SKID end the update there);
// speed decay; on the ground drift, throttle and caps, velocity, steering
// and ground alignment, in the air a slow return of the model to upright;
// the shadow; gravity; the driving direction; the wheels; bookkeeping.
// Increments are scaled by f = frame time / 0.0167, except the speed decay
// and the forces of the hit states.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace wk {
class CapsuleCollider;
class Rigidbody;
class Transform;
struct RaycastHit;
}  // namespace wk

namespace wk::game {

class KartController;
class Skidmarks;

class KartScript : public Behaviour {
public:
    enum class KartState { DEFAULT = 0, HIT = 1, SKID = 2, TANK = 3, TORNADO = 4 };
    enum class DirectionEnum { LEFT = 0, MIDDLE = 1, RIGHT = 2 };

    static constexpr float kNominalFrame = 0.0167f;
    // Layers 12 (ground) and 14 (puddles).
    static constexpr int kGroundRayMask = 20480;

    Ref<KartController> controller;
    Ref<Object> kart;
    Vec3 pSteeringAngle;
    bool pDrivingForward = true;
    Vec3 forward;
    float currentSpeed = 0;
    float pMaxSpeed = 40;
    float pOffTrackMaxSpeed = 20;
    float pJumpHeight = 1.5f;
    float pGravity = 60;
    float pDriftDirection = 0;
    std::string pCurrentStreetMaterial;
    std::string pCurrentStreetTexture;
    float pImpactSoundDelay = 0;
    float pHornSoundDelay = 0;
    KartState kartState = KartState::DEFAULT;
    Ref<Object> pHelper;
    Ref<Rigidbody> pRigidBody;
    Ref<CapsuleCollider> pCollider;
    Vec3 pOldPosition;
    Vec3 pRayPosition;
    // The ground ray the alignment cast this frame and where from: the
    // shadow, aligned right after from the same place, reads it again.
    std::optional<RaycastHit> pGroundHit;
    Vec3 pGroundHitFrom;
    bool pGroundHitFresh = false;
    float pPositionDelta = 0;
    bool canJump = true;
    bool isGrounded = false;
    bool returnFromDrift = false;
    Ref<Object> pCharacter;
    std::string pCharacterName;
    float pAnimationOverride = 0;
    Ref<Object> pWheelLF, pWheelRF, pWheelsBack;
    float pWheelRadius = 0;
    float pWheelCircumference = 0;
    float pWheelRotation = 0;
    Ref<Object> pKartShadow;
    Ref<Object> pItemShield;
    Ref<Object> pExhaustEffect;
    std::array<Ref<Object>, 4> pSkidMarkObject;
    std::array<Ref<Skidmarks>, 4> pSkidMarkScript;
    std::array<int, 4> pSkidMarkLastIndex = {-1, -1, -1, -1};
    // The model's four mark points, found once when the marks are built.
    std::array<Ref<Object>, 4> pSkidMarkDummy;
    std::array<Ref<Object>, 2> pDriftParticle;
    std::array<Ref<Object>, 2> pWheelSmoke;
    DirectionEnum pTexturePosition = DirectionEnum::MIDDLE;
    bool effects = false;
    bool skidmarks = false;
    float deltaTime = 0;

    // On creation: the horn delay and the alignment helper.
    void Awake() override;
    // Once per frame, after the physics steps and their contact reports.
    void Update() override;
    // After every Update: skid marks and effects, when they were built.
    void LateUpdate() override;
    // Contacts of the kart root's capsule, after the step that found them.
    void OnCollisionEnter(const Collision& aCollision) override;
    void OnCollisionStay(const Collision& aCollision) override;
    void OnCollisionExit(const Collision& aCollision) override;

    // aController is "Player" or "AI"; throws DataError for anything else
    // and for missing Shared data.
    void Initialize(const std::string& aControllerName, const std::string& aController, int aPlayer);

    void hitItemRocket();
    void hitItemHammer();
    void hitHazard();
    void hitItemBlock();
    void hitItemTornado();
    void equipItemTank();
    void Jump();
    float CalculateJumpVerticalSpeed() const;
    void EnableKartShadowPlane();
    void DisableKartShadowPlane();

    // The character and effects side; these need the character and effect
    // templates and do nothing without them.
    void PlayUseAnimation();
    void PlayHitAnimation();
    void PlayYeahAnimation();
    void InitializeEffects();
    void InitializeSkidMarks();
    void UpdateCharacterAnimation();
    void UpdateSkidMarks();
    void UpdateEffects();

    // The model's rest rotation relative to the root: its up is the
    // driving direction.
    static Vec3 RestEuler() { return {-90, 180, 0}; }

private:
    // Cross-fades to pCharacterName + aSuffix and lets it own the character.
    void PlayOneOff(const std::string& aSuffix);
    void UpdateKartBehavior();
    bool CheckSpecificKartState();
    // The end of a rocket or hammer hit: the model back at rest and the
    // body free to move again (the launch holds it in place across the
    // ground). Whatever state follows the hit must run it, or the kart
    // stays pinned where it landed.
    void EndHit();
    void GroundCheckAndAlignment();
    void AlignShadowOnGround();
    void AlignStraight();
    void UpdateWheelRotation();
    void ClassifySurface(const RaycastHit& aHit);
    void ReadStreetMaterial(const RaycastHit& aHit);
    // Places pHelper on the ground under the model: the rest orientation
    // tilted onto the surface normal.
    void OrientHelper(const Vec3& aNormal);
    void PlayCollisionSound();
    bool IsHuman() const;
    bool LevelFinished() const;
};

// Adds to a transform's yaw: a turn about the world up axis.
void AddYaw(Transform& aTransform, float aDegrees);

// Vector interpolation by angle for the direction and linearly for the length.
Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t);

}  // namespace wk::game
