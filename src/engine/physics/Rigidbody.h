#pragma once
// A simulated body. Its colliders are those on its object and on descendants
// that have no body of their own. Forces added between two steps add up and
// act over the next step, then clear. Velocities are in world units per
// second, angular velocity in radians per second (world axes). The body
// holds its own state; the physics world reads it before each step and
// writes it back after, so without a Physics service it only holds values.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wk {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass·distance/s², over the next step
    Acceleration,    // distance/s² regardless of mass, over the next step
    Impulse,         // mass·distance/s, at once at the next step
    VelocityChange,  // distance/s regardless of mass, at once at the next step
};

enum class RigidbodyInterpolation { None, Interpolate };
enum class CollisionDetectionMode { Discrete, Continuous };

// Locks per world axis; combine with |.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1 << 1;
    static constexpr int FreezePositionY = 1 << 2;
    static constexpr int FreezePositionZ = 1 << 3;
    static constexpr int FreezeRotationX = 1 << 4;
    static constexpr int FreezeRotationY = 1 << 5;
    static constexpr int FreezeRotationZ = 1 << 6;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float m);
    // Linear damping: velocity is divided by (1 + drag·dt) after each step.
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    // Moved only by its transform and MovePosition/MoveRotation; pushes others.
    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool on);
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);
    bool freezeRotation() const {
        return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
    }
    void SetFreezeRotation(bool on);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);
    // A body allowed to sleep is left out of the simulation while it rests
    // exactly: for half a second each step was given the same velocities,
    // forces and pose and gave back the same pose and velocities, bit for
    // bit, so that skipping further steps changes nothing. It wakes when what
    // it is given or its transform changes, when an awake body reaches it,
    // or on WakeUp. Bodies never sleep unless allowed.
    bool canSleep() const { return canSleep_; }
    void SetCanSleep(bool on) { canSleep_ = on; }
    // As of the last physics step.
    bool IsSleeping() const { return sleeping_; }
    void WakeUp() { wakeOwed_ = true; }

    // In the object's local frame; the object's origin by default.
    const Vec3& centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& c);
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v) { velocity_ = MaskLinear(v); }
    Vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vec3& w) { angularVelocity_ = MaskAngular(w); }
    // Velocity of the body's material at a world point (linear plus spin).
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // What will act at the next step: the force in mass·distance/s² and the
    // velocity change applied at once.
    Vec3 pendingForce() const { return force_ + acceleration_ * mass_; }
    Vec3 pendingVelocityChange() const { return velocityChange_ + impulse_ / mass_; }

    // The pose at the last physics step (an interpolated body's transform
    // shows a pose in between); the transform's pose before the first step.
    Vec3 position() const;
    Quat rotation() const;
    // Moves there at the next step: a kinematic body sweeps (and pushes),
    // a dynamic one is placed.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    void OnAttach() override;
    void OnDetach() override;
    void OnHierarchyActiveChanged(bool active) override;

private:
    friend class PhysicsWorld;
    void Changed();
    Vec3 MaskLinear(const Vec3& v) const;
    Vec3 MaskAngular(const Vec3& w) const;
    void ClearOwed();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
    bool canSleep_ = false;
    bool sleeping_ = false;
    bool wakeOwed_ = false;
    Vec3 centerOfMass_;

    Vec3 velocity_;
    Vec3 angularVelocity_;
    // Owed to the next step.
    Vec3 force_, acceleration_, impulse_, velocityChange_;
    Vec3 torque_, angularAcceleration_, angularImpulse_, angularVelocityChange_;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;
    // Pose at the last step.
    bool stepped_ = false;
    Vec3 position_;
    Quat rotation_;

    PhysicsWorld* world_ = nullptr;
};

}  // namespace wk
