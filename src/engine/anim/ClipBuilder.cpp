/*
 * Assembles an animation clip through chained calls and throws std::invalid_argument, naming the
 * clip, at the first mistake. Starting a curve makes it the target of the keys that follow, until
 * another curve is started. Build then copies the clip, prepares each curve in the copy and
 * settles its length.
 */
#include "engine/anim/ClipBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace wk {

namespace {

const char* PropertyName(AnimProperty p) {
    switch (p) {
    case AnimProperty::Position: return "position";
    case AnimProperty::Rotation: return "rotation";
    case AnimProperty::Euler: return "euler";
    case AnimProperty::Scale: return "scale";
    }
    return "?";
}

std::string PartName(const std::string& path) { return path.empty() ? "the object itself" : "'" + path + "'"; }

// Quaternion and Euler curves count as the same channel, since both drive the local rotation.
bool SameChannel(const AnimationCurve& a, const AnimationCurve& b) {
    return a.path == b.path && (a.property == b.property || (a.IsRotation() && b.IsRotation()));
}

}  // namespace

ClipBuilder::ClipBuilder(std::string name, float length) : clip_(std::make_shared<AnimationClip>()), length_(length) {
    clip_->name = std::move(name);
}

void ClipBuilder::Fail(const std::string& what) const {
    throw std::invalid_argument("animation clip '" + clip_->name + "': " + what);
}

ClipBuilder& ClipBuilder::Wrap(WrapMode mode) {
    clip_->wrapMode = mode;
    return *this;
}

ClipBuilder& ClipBuilder::Length(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= 0)) Fail("the length is negative or not a number");
    length_ = seconds;
    return *this;
}

ClipBuilder& ClipBuilder::Position(const std::string& path, Interpolation i) { return Curve(path, AnimProperty::Position, i); }
ClipBuilder& ClipBuilder::Rotation(const std::string& path, Interpolation i) { return Curve(path, AnimProperty::Rotation, i); }
ClipBuilder& ClipBuilder::Euler(const std::string& path, Interpolation i) { return Curve(path, AnimProperty::Euler, i); }
ClipBuilder& ClipBuilder::Scale(const std::string& path, Interpolation i) { return Curve(path, AnimProperty::Scale, i); }

ClipBuilder& ClipBuilder::Curve(const std::string& path, AnimProperty property, Interpolation i) {
    AnimationCurve c;
    c.path = path;
    c.property = property;
    c.interpolation = i;
    // A second curve would land in the same channel when played, and the part would be blended
    // between the two.
    for (const AnimationCurve& other : clip_->curves)
        if (SameChannel(other, c))
            Fail("a second " + std::string(PropertyName(property)) + " curve for " + PartName(path) + " (already has " +
                 PropertyName(other.property) + ")");
    clip_->curves.push_back(std::move(c));
    return *this;
}

AnimationCurve& ClipBuilder::Current(const char* keyKind, bool quaternion) {
    if (clip_->curves.empty()) Fail(std::string("a ") + keyKind + " key before any curve");
    AnimationCurve& c = clip_->curves.back();
    // Quaternion keys fit Rotation curves only, and vector keys fit the other three kinds. The
    // returned reference is good until another curve is added, which may move the vector's
    // contents.
    if (quaternion != (c.property == AnimProperty::Rotation))
        Fail(std::string("a ") + keyKind + " key on the " + PropertyName(c.property) + " curve of " + PartName(c.path));
    return c;
}

ClipBuilder& ClipBuilder::Key(float time, const Vec3& value) {
    Keyframe k;
    k.time = time;
    k.v[0] = value.x, k.v[1] = value.y, k.v[2] = value.z;
    Current("vector", false).keys.push_back(k);
    return *this;
}

ClipBuilder& ClipBuilder::Key(float time, const Quat& value) {
    Keyframe k;
    k.time = time;
    k.v[0] = value.x, k.v[1] = value.y, k.v[2] = value.z, k.v[3] = value.w;
    Current("quaternion", true).keys.push_back(k);
    return *this;
}

// Spaces the values evenly from 0 to the length: five values over 2 seconds are 0.5 apart. The
// times are fixed here, so a later Length call does not move them. At least two values are needed,
// or the step would divide by zero.
ClipBuilder& ClipBuilder::Spread(std::initializer_list<Vec3> values) {
    if (length_ < 0) Fail("Spread needs the clip's length first");
    if (values.size() < 2) Fail("Spread needs at least two values");
    float step = length_ / static_cast<float>(values.size() - 1);
    int i = 0;
    for (const Vec3& v : values) Key(step * static_cast<float>(i++), v);
    return *this;
}

std::shared_ptr<AnimationClip> ClipBuilder::Build() const {
    // Prepare changes keys, so it works on a copy. The builder stays as it was and can be extended
    // and built again.
    auto out = std::make_shared<AnimationClip>(*clip_);
    float end = 0;
    for (AnimationCurve& c : out->curves) {
        if (c.keys.empty()) Fail("the " + std::string(PropertyName(c.property)) + " curve of " + PartName(c.path) + " has no keys");
        std::string err = c.Prepare();
        if (!err.empty()) Fail("the " + std::string(PropertyName(c.property)) + " curve of " + PartName(c.path) + ": " + err);
        end = std::max(end, c.EndTime());
    }
    // A negative length means none was set, and the latest key decides: keys up to 1.5 give 1.5. A
    // set length wins even when shorter, and 0 counts as set.
    out->length = length_ >= 0 ? length_ : end;
    return out;
}

}  // namespace wk
