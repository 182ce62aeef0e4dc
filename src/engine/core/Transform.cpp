/*
 * Derives world values from local ones by walking up the parent_ links on each call, so there is
 * no cached matrix to invalidate. World setters go the other way: they undo the parent's part of
 * the pose and store only the local remainder. SetParent keeps parent_ and the parents' children_
 * lists in step and refuses cycles, which the upward walks need in order to end.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace wk {

const std::string& Transform::name() const { return owner_->name; }

Mat4 Transform::LocalToWorld() const {
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    // The parent's matrix stands on the left, so a point takes the local transform first and the
    // ancestors' after it.
    return parent_ ? parent_->LocalToWorld() * local : local;
}

// Only the parent's matrix is needed, because an object's own rotation and scale do not move its
// origin.
Vec3 Transform::Position() const { return parent_ ? parent_->LocalToWorld().MultiplyPoint3x4(localPosition) : localPosition; }

void Transform::SetPosition(const Vec3& p) {
    // Under an unrotated, unscaled parent at x = 10, a world x of 12 is stored as local x = 2.
    localPosition = parent_ ? parent_->LocalToWorld().Inverse().MultiplyPoint3x4(p) : p;
}

Quat Transform::Rotation() const { return parent_ ? (parent_->Rotation() * localRotation).Normalized() : localRotation; }

void Transform::SetRotation(const Quat& q) {
    // The inverse goes on the left because Rotation() puts the parent on the left. Normalizing
    // keeps rounding errors from building up over repeated turns.
    localRotation = parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized();
}

// Rotation between the levels is ignored, so under rotated parents with uneven scale this is only
// an approximation.
Vec3 Transform::LossyScale() const { return parent_ ? Scale(parent_->LossyScale(), localScale) : localScale; }

Vec3 Transform::TransformPoint(const Vec3& p) const { return LocalToWorld().MultiplyPoint3x4(p); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return WorldToLocal().MultiplyPoint3x4(p); }
Vec3 Transform::TransformVector(const Vec3& v) const { return LocalToWorld().MultiplyVector(v); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return WorldToLocal().MultiplyVector(v); }

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - Position();
    // The limit is on the squared length, so a target within about 1e-6 units gives no usable
    // direction and the rotation is kept.
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

void Transform::Rotate(const Vec3& e, Space space) {
    Quat q = Quat::Euler(e);
    // Multiplying on the right turns about the object's own axes; the world case below multiplies
    // on the left.
    if (space == Space::Self) localRotation = (localRotation * q).Normalized();
    else SetRotation(q * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self) localRotation = (localRotation * Quat::AngleAxis(degrees, axis)).Normalized();
    else SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // The offset from the point is swung by q, and the object then turns by the same q, so it
    // keeps the same side towards the point. An offset of (1, 0, 0) turned 180 degrees about y
    // becomes (-1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::Translate(const Vec3& v, Space space) {
    // TransformDirection applies rotation but no scale, so a v of length 2 moves 2 world units
    // even on an object scaled by 3.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(v) : v));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Hanging a transform below its own descendant would close a loop, and LocalToWorld and Root
    // would then never finish.
    if (parent && parent->IsChildOf(*this)) return;
    // The world pose must be read before parent_ changes, since these getters go through the
    // current parent.
    Vec3 p = Position();
    Quat r = Rotation();
    Vec3 s = LossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        // Runs after relinking, so this is the new parent's scale. A world scale of 6 under a
        // parent scale of 2 gives local 3; where the parent's component is 0, the world value is
        // stored undivided.
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
        localScale = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z};
    }
    // The owner is told last, when links and pose are final. The early returns above skip this
    // call.
    owner_->OnParentChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Descends one level per path part: "arm/hand" looks for arm among the direct children, then for
// hand among those of arm. The first match in sibling order wins, and a part without a match ends
// the walk with nullptr.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->name() == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// The walk starts at this transform itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, when the list is one shorter: with three siblings, index 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so looping over the member itself would invalidate the
    // iterators.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr);
}

}  // namespace wk
