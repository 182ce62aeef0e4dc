#include "content/characters/DriverClips.h"

#include <functional>
#include <initializer_list>

#include "engine/anim/Animation.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/core/Object.h"

namespace wk::content {

namespace {

struct Euler3 {
    float t;
    Vec3 angles;  // pitch (down), yaw (right), roll (towards the left)
};
struct Lift {
    float t;
    Vec3 offset;  // in the driver's frame
};
struct ArmKey {
    float t;
    float pitch;   // negative raises the arm
    float spread;  // positive swings it out to its own side
};

// Keys the parts of one clip in the driver's own frame.
class Keys {
public:
    Keys(ClipBuilder& aBuilder, const BodyMount& aMount) : b_(aBuilder), mount_(aMount) {}

    Keys& Body(std::initializer_list<Euler3> keys, Interpolation i = Interpolation::Smooth) {
        b_.Euler("Body", i);
        for (const Euler3& k : keys) b_.Key(k.t, k.angles + Vec3{0, mount_.yaw, 0});
        return *this;
    }
    Keys& BodyLift(std::initializer_list<Lift> keys) {
        Quat turn = Quat::AngleAxis(mount_.yaw, Vec3::Up());
        b_.Position("Body", Interpolation::Smooth);
        for (const Lift& k : keys) b_.Key(k.t, mount_.position + turn * k.offset);
        return *this;
    }
    Keys& Head(std::initializer_list<Euler3> keys) {
        b_.Euler("Body/Head", Interpolation::Smooth);
        for (const Euler3& k : keys) b_.Key(k.t, k.angles);
        return *this;
    }
    // Both arms alike, each spreading out to its own side.
    Keys& Arms(std::initializer_list<ArmKey> keys) { return Arm(-1, keys).Arm(1, keys); }
    // side -1 is the left arm, +1 the right.
    Keys& Arm(float side, std::initializer_list<ArmKey> keys) {
        b_.Rotation(side < 0 ? "Body/ArmL" : "Body/ArmR", Interpolation::Smooth);
        for (const ArmKey& k : keys)
            b_.Key(k.t, Quat::AngleAxis(-side * k.spread, Vec3::Forward()) * Quat::AngleAxis(k.pitch, Vec3::Right()));
        return *this;
    }

private:
    ClipBuilder& b_;
    const BodyMount& mount_;
};

std::shared_ptr<AnimationClip> Clip(const std::string& aName, float aLength, WrapMode aWrap, const BodyMount& aMount,
                                    const std::function<void(Keys&)>& aKeys) {
    ClipBuilder b(aName, aLength);
    b.Wrap(aWrap);
    Keys k(b, aMount);
    aKeys(k);
    return b.Build();
}

}  // namespace

std::vector<std::shared_ptr<AnimationClip>> BuildDriverClips(const DriverModel& aModel, const BodyMount& aMount) {
    const float l = aModel.liveliness;
    const std::string& n = aModel.name;
    const auto loop = WrapMode::Loop, once = WrapMode::Once;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    // Sways on the seat, looks about, taps the wheel.
    clips.push_back(Clip(n + "Idle_Animation", 2.0f, loop, aMount, [&](Keys& k) {
        k.BodyLift({{0, {}}, {0.5f, {0, 0.025f * l, 0}}, {1, {}}, {1.5f, {0, 0.025f * l, 0}}, {2, {}}})
            .Body({{0, {}}, {1, {2, 0, 2 * l}}, {2, {}}})
            .Head({{0, {}}, {0.7f, {-4, 14 * l, 3}}, {1.4f, {3, -12 * l, -2}}, {2, {}}})
            .Arm(-1, {{0, 0, 0}, {1, -6, 0}, {2, 0, 0}})
            .Arm(1, {{0, 0, 0}, {1, 6, 0}, {2, 0, 0}});
    }));

    // Leans into the turn and looks where it goes; the wheel turns with the arms.
    for (float side : {1.0f, -1.0f}) {
        std::string suffix = side > 0 ? "Right_Animation" : "Left_Animation";
        clips.push_back(Clip(n + suffix, 1.0f, loop, aMount, [&](Keys& k) {
            k.Body({{0, {4, 8 * side, -14 * side}}, {0.5f, {5, 10 * side, -17 * side}}, {1, {4, 8 * side, -14 * side}}})
                .Head({{0, {0, 28 * side, -8 * side}}, {0.5f, {3, 33 * side, -9 * side}}, {1, {0, 28 * side, -8 * side}}})
                .Arm(-side, {{0, -24, 4}, {0.5f, -27, 4}, {1, -24, 4}})
                .Arm(side, {{0, 16, -4}, {0.5f, 18, -4}, {1, 16, -4}});
        }));
    }

    // Twists round to look back over the right shoulder, one arm on the seat back.
    clips.push_back(Clip(n + "Reverse_Animation", 1.2f, loop, aMount, [&](Keys& k) {
        k.Body({{0, {-6, 38, 4}}, {0.6f, {-6, 42, 4}}, {1.2f, {-6, 38, 4}}})
            .Head({{0, {-10, 72, 0}}, {0.6f, {-8, 84, 3}}, {1.2f, {-10, 72, 0}}})
            .Arm(-1, {{0, -10, 0}, {1.2f, -10, 0}})
            .Arm(1, {{0, -70, 45}, {0.6f, -74, 48}, {1.2f, -70, 45}});
    }));

    // Winds up and throws the right arm forward.
    clips.push_back(Clip(n + "Use_Animation", 0.6f, once, aMount, [&](Keys& k) {
        k.Body({{0, {}}, {0.18f, {-8, -16, 0}}, {0.32f, {12, 10, 0}}, {0.6f, {}}})
            .Head({{0, {}}, {0.18f, {-10, -10, 0}}, {0.32f, {8, 0, 0}}, {0.6f, {}}})
            .Arm(-1, {{0, 0, 0}, {0.3f, -8, 0}, {0.6f, 0, 0}})
            .Arm(1, {{0, 0, 0}, {0.18f, -165, 20}, {0.32f, -40, 0}, {0.45f, -38, 0}, {0.6f, 0, 0}});
    }));

    // Flinches, is thrown up and spins once round, arms flailing.
    clips.push_back(Clip(n + "Hit_Animation", 0.9f, once, aMount, [&](Keys& k) {
        k.Body({{0, {}}, {0.08f, {-18, 30, 12}}, {0.55f, {-10, 340, -8}}, {0.9f, {0, 360, 0}}}, Interpolation::Linear)
            .BodyLift({{0, {}}, {0.1f, {0, 0.16f, 0}}, {0.45f, {0, 0.1f, 0}}, {0.9f, {}}})
            .Head({{0, {}}, {0.1f, {-30, 0, 15}}, {0.5f, {-20, 0, -15}}, {0.9f, {}}})
            .Arms({{0, 0, 0}, {0.1f, -100, 70}, {0.35f, -60, 40}, {0.6f, -90, 60}, {0.9f, 0, 0}});
    }));

    // Both arms up with a little hop.
    clips.push_back(Clip(n + "Yeah_Animation", 0.8f, once, aMount, [&](Keys& k) {
        k.BodyLift({{0, {}}, {0.2f, {0, 0.12f * l, 0}}, {0.4f, {0, 0.04f, 0}}, {0.6f, {0, 0.1f * l, 0}}, {0.8f, {}}})
            .Body({{0, {}}, {0.2f, {-8, 0, 0}}, {0.6f, {-6, 0, 0}}, {0.8f, {}}})
            .Head({{0, {}}, {0.2f, {-20, 0, 0}}, {0.4f, {-20, 0, 10}}, {0.6f, {-20, 0, -10}}, {0.8f, {}}})
            .Arms({{0, 0, 0}, {0.2f, -120, 45}, {0.4f, -110, 55}, {0.6f, -120, 45}, {0.8f, 0, 0}});
    }));

    // Jumps for joy again and again, waving both arms.
    clips.push_back(Clip(n + "Victory_Animation", 0.8f, loop, aMount, [&](Keys& k) {
        k.BodyLift({{0, {}}, {0.4f, {0, 0.26f * l, 0}}, {0.8f, {}}})
            .Body({{0, {-5, 0, 0}}, {0.4f, {-10, 0, 0}}, {0.8f, {-5, 0, 0}}})
            .Head({{0, {-15, 0, 8}}, {0.4f, {-25, 0, -8}}, {0.8f, {-15, 0, 8}}})
            .Arms({{0, -115, 55}, {0.4f, -130, 35}, {0.8f, -115, 55}});
    }));

    // Slumps, head hanging and shaking slowly, arms limp.
    clips.push_back(Clip(n + "Defeat_Animation", 2.4f, loop, aMount, [&](Keys& k) {
        k.BodyLift({{0, {0, -0.05f, 0}}, {2.4f, {0, -0.05f, 0}}})
            .Body({{0, {22, 0, 0}}, {1.2f, {24, 0, 2}}, {2.4f, {22, 0, 0}}})
            .Head({{0, {30, -12, 0}}, {1.2f, {34, 12, 0}}, {2.4f, {30, -12, 0}}})
            .Arms({{0, 35, -6}, {1.2f, 38, -6}, {2.4f, 35, -6}});
    }));
    return clips;
}

void AttachDriverClips(Object& aRoot, const std::vector<std::shared_ptr<AnimationClip>>& aClips,
                       const std::string& aDefaultClip) {
    auto* animation = aRoot.AddComponent<Animation>();
    for (const auto& clip : aClips) animation->AddClip(clip);
    animation->defaultClip = aDefaultClip;
}

bool PlayDriverClip(Object& aKart, const std::string& aClip) {
    auto* animation = aKart.GetComponentInChildren<Animation>();
    return animation && animation->Play(aClip);
}

}  // namespace wk::content
