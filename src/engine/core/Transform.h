/*
 * Stores a local pose in public fields and derives world values from it through the parent chain,
 * so writing a parent's local field moves its whole subtree at the next read, without any
 * notification. The links are private raw pointers that this class does not own; they change
 * through SetParent, SetSiblingIndex and DetachChildren.
 */
#pragma once
// Position, rotation and scale of an object relative to its parent, and the
// ordered list of its children. World values are computed on demand.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace wk {

class Object;

enum class Space { World, Self };

class Transform {
public:
    // The owner is kept as a plain pointer, so it must outlive this transform.
    explicit Transform(Object& owner) : owner_(&owner) {}
    // Parents and children hold this object's address, which a copy would not share, so copying is
    // ruled out.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();

    Object& object() const { return *owner_; }
    const std::string& name() const;

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    // Writes the local field directly, whereas SetEulerAngles converts from world space through
    // the parent.
    void SetLocalEulerAngles(const Vec3& e) { localRotation = Quat::Euler(e); }
    Vec3 LossyScale() const;

    // The axis is turned by the world rotation alone, so scale does not change its length.
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void SetForward(const Vec3& f) { SetRotation(Quat::LookRotation(f, Vec3::Up())); }

    Mat4 LocalToWorld() const;
    // Walks the chain and inverts at each call; keep the matrix when converting many points.
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Rotation only. TransformVector goes through the full matrix, so scale affects its result.
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return Rotation().Inverse() * d; }
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void LookAt(const Vec3& target, const Vec3& up = Vec3::Up());
    void LookAt(const Transform& target, const Vec3& up = Vec3::Up()) { LookAt(target.Position(), up); }
    void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void Translate(const Vec3& v, Space space = Space::Self);

    Transform* Parent() const { return parent_; }
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    const Transform& Root() const { return const_cast<Transform*>(this)->Root(); }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // at() throws std::out_of_range for a bad index; a negative i turns into a huge size_t and
    // throws as well.
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    // This is the live list: reparenting or reordering a child while looping over it invalidates
    // the iterators, so copy it first.
    const std::vector<Transform*>& Children() const { return children_; }
    // Path of child names separated by '/', relative to this transform.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void DetachChildren();

private:
    Object* owner_;
    // Null for a root, whose local values are then its world values.
    Transform* parent_ = nullptr;
    // The order is what SiblingIndex reports and what Find searches by.
    std::vector<Transform*> children_;
};

}  // namespace wk
