#pragma once
// Builds an AnimationClip from code:
//
//   auto clip = ClipBuilder("RhinoLeft_Animation", 1.0f)
//       .Wrap(WrapMode::Loop)
//       .Euler("Body/Head", Interpolation::Smooth)
//           .Key(0, {0, 0, 0}).Key(0.5f, {0, -20, 0}).Key(1, {0, 0, 0})
//       .Position("Body").Spread({{0, 0, 0}, {0, 0.1f, 0}, {0, 0, 0}})
//       .Build();
//
// A curve method starts a curve; the keys that follow go to it. Mistakes
// (a key before any curve, a quaternion key on a position curve, a second
// rotation curve for one part, two keys at one time) throw
// std::invalid_argument naming the clip and the part.
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace wk {

class ClipBuilder {
public:
    // Without a length the clip ends at its last key.
    explicit ClipBuilder(std::string name, float length = -1);

    ClipBuilder& Wrap(WrapMode mode);
    ClipBuilder& Length(float seconds);

    ClipBuilder& Position(const std::string& path, Interpolation i = Interpolation::Linear);
    ClipBuilder& Rotation(const std::string& path, Interpolation i = Interpolation::Linear);
    ClipBuilder& Euler(const std::string& path, Interpolation i = Interpolation::Linear);
    ClipBuilder& Scale(const std::string& path, Interpolation i = Interpolation::Linear);
    ClipBuilder& Curve(const std::string& path, AnimProperty property, Interpolation i);

    ClipBuilder& Key(float time, const Vec3& value);
    ClipBuilder& Key(float time, const Quat& value);
    // Keys at even spacing from 0 to the clip's length (which must be set).
    ClipBuilder& Spread(std::initializer_list<Vec3> values);

    std::shared_ptr<AnimationClip> Build() const;

private:
    [[noreturn]] void Fail(const std::string& what) const;
    AnimationCurve& Current(const char* keyKind, bool quaternion);

    std::shared_ptr<AnimationClip> clip_;
    float length_;
};

}  // namespace wk
