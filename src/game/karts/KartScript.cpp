/*
 * Builds a kart from its loaded parts and then moves its body each frame from the inputs held by
 * its KartController. Awake creates a helper object that Initialize hides, and Initialize must
 * have set the controller, body and model before Update can drive anything. In each update a hit
 * or a skid may take over the frame; otherwise currentSpeed becomes the body's velocity while
 * isGrounded is set. Item hits and collisions act by changing kartState, currentSpeed and
 * isGrounded, which the next update picks up.
 */
#include "game/karts/KartScript.h"

#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Loader.h"
#include "game/karts/KartController.h"
#include "game/karts/KartData.h"
#include "game/race/TrackData.h"

namespace wk::game {

// Turns the direction along the arc from a to b while the length changes evenly. Halfway from (2,
// 0, 0) to (0, 4, 0) the result has length 3 and points 45 degrees between them.
Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t) {
    float la = a.Magnitude(), lb = b.Magnitude();
    // A vector of no length has no direction to turn and would divide by zero below.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product just past 1, where acos gives no number.
    float cosAngle = std::clamp(Dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float length = la + (lb - la) * t;
    // For almost equal directions the sine is close to zero, so a straight blend replaces the
    // division by it.
    if (angle < 1e-4f) return LerpUnclamped(da, db, t).Normalized() * length;
    float s = std::sin(angle);
    Vec3 dir = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
    return dir.Normalized() * length;
}

// The turn is multiplied in from the left, so it goes about the world's up axis even when the
// object is tilted.
void AddYaw(Transform& aTransform, float aDegrees) {
    aTransform.SetRotation(Quat::AngleAxis(aDegrees, Vec3::Up()) * aTransform.Rotation());
}

namespace {

// For parts a kart cannot do without: a missing one stops the setup with an error naming its path,
// not a null pointer later on.
Object& Child(Object& aRoot, const std::string& aPath) {
    Object* o = aRoot.FindChild(aPath);
    if (!o) throw DataError("KartScript.Initialize: " + aRoot.name + " has no child " + aPath);
    return *o;
}

}  // namespace

void KartScript::Awake() {
    // A random start keeps the karts from all sounding their horns at the first bumps.
    pHornSoundDelay = Random::Range(0.0f, 20.0f);
    Object* helper = engine().CreateObject("Cube");
    helper->AddComponent<BoxCollider>();
    helper->AddComponent<MeshRenderer>();
    pHelper = helper;
}

void KartScript::Initialize(const std::string& aControllerName, const std::string& aController, int aPlayer) {
    // Checked before anything is added, so a wrong driver name leaves no half-built kart in
    // kartList.
    if (aController != "Player" && aController != "AI")
        throw DataError("KartScript.Initialize: unknown driver \"" + aController + "\" (Player or AI)");
    Engine& e = engine();
    e.FlushPending(&object());

    TrackData::kartList.emplace_back(this);

    // Gives "KartPlayer" or "KartAI", the name under which the driver class must have been
    // registered.
    KartController* c = KartController::AddDriver(object(), "Kart" + aController);
    e.FlushPending(&object());
    c->Initialize(aControllerName, aPlayer);
    controller = c;
    c->controllerCharacter = aControllerName;
    if (aController == "AI") c->isAIController = true;
    else GameData::playerData.at(static_cast<size_t>(c->playerID)).playerControllerName = c->controllerName;

    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) {
        body = object().AddComponent<Rigidbody>();
        body->SetMass(2000);
    }
    body->SetFreezeRotation(true);
    // Gravity is applied by hand in UpdateKartBehavior and CheckSpecificKartState, which use
    // pGravity and weaken it during a hit; the engine's own would come on top.
    body->SetUseGravity(false);
    // An AI kart weighs 1 even if its object brought its own body. Gravity is multiplied by the
    // mass, so it falls no differently, but it gives way in collisions with heavier karts.
    if (aController == "AI") body->SetMass(1);
    pRigidBody = body;
    pCollider = GetComponent<CapsuleCollider>();
    if (pCollider) pCollider->SetHeight(0.2f);
    object().layer = Layers::Player;

    kart = &Child(object(), "Kart");
    if (auto* renderer = kart->GetComponent<MeshRenderer>()) {
        std::string path = "Karts/Kart" + aControllerName + "_Material";
        if (auto m = Loader::Load<Material>(Loader::LoadMaterial("Shared", path))) renderer->SetSharedMaterial(m);
        else Log::Warning("KartScript: no material " + path + "; the kart keeps its own");
    }

    if (pHelper) {
        // The helper must neither collide with the karts nor be seen.
        if (auto* box = pHelper->GetComponent<BoxCollider>()) box->SetEnabled(false);
        if (auto* renderer = pHelper->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
        if (Object* helpers = e.Find("KartAlignHelpers")) pHelper->SetParent(helpers);
    }

    pCharacterName = SharedEntry({"Karts", aControllerName, "Character"}).s();
    if (Object* character = Loader::LoadSceneObject("Shared", "Characters/" + pCharacterName + "_Prefab")) {
        character->SetParent(&object(), false);
        // The position is set while the root is the parent, the rotation further down while the
        // kart model is, so the order of the two SetParent calls matters.
        character->transform().localPosition = Vec3::Zero();
        character->SetParent(kart.get(), true);
        character->transform().SetLocalEulerAngles({90, 0, 0});
        pCharacter = character;
        if (auto* animation = character->GetComponent<Animation>())
            animation->CrossFade(pCharacterName + "Idle_Animation", 0.3f);
    }

    pWheelLF = &Child(*kart, "KartWheel_LFDummy/KartWheel_LF");
    pWheelRF = &Child(*kart, "KartWheel_RFDummy/KartWheel_RF");
    pWheelsBack = &Child(*kart, "KartWheels_Back");
    // The value is the wheel's full height, so multiplying it by pi alone gives the circumference:
    // a height of 0.5 gives about 1.57.
    if (auto* wheel = pWheelLF->GetComponent<MeshRenderer>()) pWheelRadius = wheel->WorldBounds().Size().y;
    pWheelCircumference = pWheelRadius * 3.1415927f;

    pKartShadow = &Child(object(), "KartShadow");

    if (Object* shield = Loader::LoadSceneObject("Shared", "Items/ItemShield_Prefab")) {
        // Stays off until equipItemTank switches it on.
        shield->SetActive(false);
        shield->SetParent(kart.get(), false);
        shield->transform().localPosition = Vec3::Zero();
        shield->transform().localRotation = Quat::Identity();
        pItemShield = shield;
    }

    // AI karts on Android go without effects and skid marks; LateUpdate tests for both before it
    // updates them.
    if (Data::platform != "Android" || aController == "Player") {
        InitializeEffects();
        InitializeSkidMarks();
    }
    c->BuildPuddleSplash();
}

void KartScript::Update() {
    if (Data::pause) return;
    deltaTime = Time::deltaTime();
    UpdateKartBehavior();
    UpdateCharacterAnimation();
}

void KartScript::LateUpdate() {
    if (skidmarks) UpdateSkidMarks();
    if (effects) UpdateEffects();
}

void KartScript::UpdateKartBehavior() {
    if (!RaceIsRunning() || !controller || !pRigidBody || !kart) return;
    KartController& c = *controller;
    Rigidbody& body = *pRigidBody;
    Transform& root = transform();
    // The frame's length against the nominal one: 2 when a frame takes twice as long.
    float f = deltaTime / kNominalFrame;

    pPositionDelta = Distance(pOldPosition, root.Position());
    // pDrivingForward is still last frame's value here, which fits the distance covered since
    // then. The sign sets which way the wheels roll.
    if (pDrivingForward) pPositionDelta = -pPositionDelta;

    // A hit or a skid skips all driving below, and with it the countdown of the sound delays.
    if (CheckSpecificKartState()) return;

    currentSpeed *= 0.99f;
    float steer = c.inputHorAxis * std::max(1.0f, f);

    if (isGrounded) {
        if (c.inputDrift > 0) {
            returnFromDrift = true;
            // Drift grows with steering and speed: full steering at half the top speed gives 0.5.
            pDriftDirection = c.inputHorAxis * currentSpeed / pMaxSpeed;
        } else {
            // On the first grounded frame after a drift the kart is turned once into the direction
            // it was sliding, 7.5 degrees for a drift of 0.5. This has to read pDriftDirection
            // before it is cleared.
            if (returnFromDrift) {
                AddYaw(root, 15 * pDriftDirection);
                returnFromDrift = false;
            }
            pDriftDirection = 0;
        }

        currentSpeed += c.inputVerAxis * f;
        currentSpeed = std::max(-10.0f, std::min(pMaxSpeed + c.pRubberbandHandicap + c.pSpeedHandicap, currentSpeed));
        // The off-track limit comes after the normal one and can only lower the speed. A tank is
        // exempt, as is a kart whose controller is in a state other than RACING.
        if (c.pDrivingOffTrack && c.controllerState == KartController::ControllerState::RACING &&
            kartState != KartState::TANK)
            currentSpeed = std::max(-10.0f, std::min(currentSpeed, pOffTrackMaxSpeed));

        forward = Quat::AngleAxis(6 * pDriftDirection, Vec3::Up()) * root.Forward();
        // The vertical speed is kept, or each grounded frame would cancel falling.
        body.SetVelocity(forward * currentSpeed + Vec3(0, body.velocity().y, 0));

        // In reverse the steering is mirrored, so the kart backs round as a car does.
        pSteeringAngle = pDrivingForward ? Vec3(0, steer, 0) : Vec3(0, -steer, 0);
        bool relaxed = c.isAIController || c.isFinished;
        float limit = relaxed ? 1.3f : 1.0f;
        float driftCost = relaxed ? 0.5f : 0.25f;
        // Below a speed of about 1 the turn shrinks with the speed, so a standing kart cannot turn
        // on the spot. At full drift a human's factor falls from 1 to 0.75, an AI or finished
        // kart's from 1.3 to 0.8.
        root.Rotate(pSteeringAngle * std::min(std::fabs(currentSpeed), limit - std::fabs(pDriftDirection) * driftCost),
                    Space::Self);

        // Only the visible model swings out by up to about 20 degrees; the root, which steers and
        // moves, is not affected.
        AddYaw(kart->transform(), 20 * pDriftDirection);
        GroundCheckAndAlignment();
    } else {
        AlignStraight();
    }

    AlignShadowOnGround();
    // Multiplied by the mass so that the fall is the same for light AI karts and heavy ones.
    body.AddForce(Vec3::Down() * (pGravity * body.mass() * f));
    pDrivingForward = Dot(body.velocity().Normalized(), root.Forward()) >= 0;
    UpdateWheelRotation();

    pOldPosition = root.Position();
    pImpactSoundDelay -= deltaTime;
    pHornSoundDelay -= deltaTime;
}

// Returns true when the state moves the kart itself and normal driving must be skipped. The timers
// belong to the controller; this only reads them and goes back to DEFAULT when they run out.
bool KartScript::CheckSpecificKartState() {
    KartController& c = *controller;
    Rigidbody& body = *pRigidBody;
    Transform& model = kart->transform();
    switch (kartState) {
    case KartState::TANK:
        if (c.pStateEquipTankTime <= 0) {
            if (pItemShield) pItemShield->SetActive(false);
            kartState = KartState::DEFAULT;
        }
        return false;
    case KartState::SKID: {
        body.AddForce(Vec3::Down() * (pGravity * body.mass()));
        float t = c.pStateHazardTime;
        // One full turn for each unit of time left, so the spin runs backwards as the timer falls.
        Quat spin = Quat::Euler(-90, t * 360 + 180, 0);
        model.localRotation = spin;
        if (pKartShadow) pKartShadow->transform().localRotation = spin;
        if (c.pStateHazardTime <= 0) {
            model.SetLocalEulerAngles(RestEuler());
            kartState = KartState::DEFAULT;
        }
        return true;
    }
    case KartState::HIT: {
        isGrounded = false;
        // At about a third of the usual gravity the throw rises to nearly three times pJumpHeight,
        // which leaves time for the tumble.
        body.AddForce(Vec3::Down() * (0.35f * pGravity * body.mass()));
        float t = c.controllerState == KartController::ControllerState::HITHAMMER ? c.pStateHitHammerTime
                                                                                  : c.pStateHitRocketTime;
        // The timer falls to 0, so the model goes from the far end of the tumble back to rest;
        // while it is above 1 the clamp holds the model at the start.
        model.localRotation = Quat::Euler(SlerpVector(RestEuler(), {-480, 360, -360}, math::Clamp01(t)));
        if (t <= 0) {
            EndHit();
            kartState = KartState::DEFAULT;
        }
        return true;
    }
    case KartState::DEFAULT:
    case KartState::TORNADO:
        break;
    }
    return false;
}

// Puts the model upright and frees X and Z again. It leaves kartState alone, so callers have to
// set the next state.
void KartScript::EndHit() {
    if (kart) kart->transform().SetLocalEulerAngles(RestEuler());
    if (pRigidBody) pRigidBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
}

// Moves the model one percent of the way to its rest pose per frame, so it levels out gradually in
// the air.
void KartScript::AlignStraight() {
    Transform& model = kart->transform();
    model.localRotation = Quat::Slerp(model.localRotation, Quat::Euler(RestEuler()), 0.01f);
}

void KartScript::UpdateWheelRotation() {
    // Distance over circumference gives turns: 0.785 units on a wheel of 1.57 is 180 degrees. A
    // wheel without a renderer may have no size, and the test then avoids dividing by zero.
    if (pWheelCircumference > 0) pWheelRotation += pPositionDelta / pWheelCircumference * 360;
    Quat steer = Quat::Euler(0, 0, controller->inputHorAxis * 25);
    Quat roll = Quat::Euler(pWheelRotation, 0, 0);
    for (Object* wheel : {pWheelLF.get(), pWheelRF.get()}) {
        if (!wheel) continue;
        // Steering turns the parent and rolling turns the wheel itself, so the two rotations do
        // not mix.
        if (Object* dummy = wheel->Parent()) dummy->transform().localRotation = steer;
        wheel->transform().localRotation = roll;
    }
    if (pWheelsBack) pWheelsBack->transform().localRotation = roll;
}

// Keeps the sideways speed. Height goes with the square of the launch speed, so 0.65 of it reaches
// about 42 percent of pJumpHeight.
void KartScript::Jump() {
    if (!pRigidBody) return;
    Vec3 v = pRigidBody->velocity();
    pRigidBody->SetVelocity({v.x, 0.65f * CalculateJumpVerticalSpeed(), v.z});
    isGrounded = false;
}

// The launch speed that just reaches pJumpHeight under pGravity: a height of 2 and a gravity of 25
// give 10.
float KartScript::CalculateJumpVerticalSpeed() const { return std::sqrt(2 * pJumpHeight * pGravity); }

void KartScript::EnableKartShadowPlane() {
    if (pKartShadow) pKartShadow->SetActive(true);
}

void KartScript::DisableKartShadowPlane() {
    if (pKartShadow) pKartShadow->SetActive(false);
}

// Without a controller this is false, which also protects the callers that go on to read
// controller->playerID.
bool KartScript::IsHuman() const { return controller && !controller->isAIController; }

bool KartScript::LevelFinished() const { return RaceLevelState() == LevelScript::gameState::FINISHED; }

}  // namespace wk::game
