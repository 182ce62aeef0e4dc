#pragma once
// A simulated body. Its colliders are those on its object and on descendants
// that have no body of their own. Forces added between two steps add up and
// act over the next step. Velocities are in world units per second, angular
// velocity in radians per second (world axes). Without a Physics service the
// body only holds its values.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wk {

class PhysicsWorld;
namespace detail {
struct BodyProxy;
}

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
    // Linear damping: velocity is divided by (1 + drag·dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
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
    // In the object's local frame; the object's origin by default.
    const Vec3& centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& c);
    // Off by default: a body never falls asleep unless allowed.
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool on);

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);  // locked axes stay zero
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // What will act at the next step: forces in newtons, impulses in newton-seconds.
    const Vec3& pendingForce() const { return force_; }
    const Vec3& pendingImpulse() const { return impulse_; }

    // The pose at the last physics step (the transform may show an
    // interpolated pose in between).
    Vec3 position() const;
    Quat rotation() const;
    // Moves there at the next step: a kinematic body sweeps (and pushes),
    // a dynamic one is placed.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    unsigned version() const { return version_; }
    void OnAttach() override;
    void OnDetach() override;
    void OnHierarchyActiveChanged(bool active) override;

private:
    friend class PhysicsWorld;
    void Changed() { ++version_; }
    Vec3 MaskLinear(const Vec3& v) const;
    Vec3 MaskAngular(const Vec3& w) const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
    Vec3 centerOfMass_;
    bool sleepingAllowed_ = false;
    unsigned version_ = 1;

    // Values while no world holds the body, and what is owed to the next step.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    Vec3 force_, impulse_, torque_, angularImpulse_;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;
    bool sleepRequest_ = false;

    PhysicsWorld* world_ = nullptr;
    detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace wk
