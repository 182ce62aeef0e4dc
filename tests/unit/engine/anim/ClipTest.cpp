// Curves, wrap modes and the clip builder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/anim/ClipBuilder.h"
#include "engine/core/Asset.h"

using namespace wk;
using testing::HasSubstr;

namespace {

// Returns a reference into the clip, so the caller must keep its shared pointer while using the
// curve. A clip without curves makes at() throw; further curves are not noticed.
const AnimationCurve& OnlyCurve(const std::shared_ptr<AnimationClip>& clip) { return clip->curves.at(0); }

void ExpectVec(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Rotation about the vertical axis, in degrees, of a rotation that is one.
float Yaw(const Quat& q) {
    Vec3 f = q * Vec3::Forward();
    // Catches a rotation that tips the forward axis off the horizontal, for which a yaw alone
    // would say too little. A pure roll about that axis would still pass.
    EXPECT_NEAR(f.y, 0, 1e-4f);
    return std::atan2(f.x, f.z) * kRad2Deg;
}

}  // namespace

// Before the first key and after the last one the curve holds the end value. Linear at 2 lies
// halfway between the keys at 1 and 3, giving (2,2,3), while Constant keeps the earlier key's
// value until the next key's time is reached.
TEST(AnimationCurve, PositionsAtKeysBetweenThemAndOutside) {
    struct Case {
        Interpolation interp;
        float t;
        Vec3 want;
    };
    // Keys: 0 -> (0,0,0), 1 -> (2,4,0), 3 -> (2,0,6).
    const Case cases[] = {
        {Interpolation::Linear, -1, {0, 0, 0}},  {Interpolation::Linear, 0, {0, 0, 0}},
        {Interpolation::Linear, 0.5f, {1, 2, 0}}, {Interpolation::Linear, 1, {2, 4, 0}},
        {Interpolation::Linear, 2, {2, 2, 3}},    {Interpolation::Linear, 9, {2, 0, 6}},
        {Interpolation::Constant, 0.99f, {0, 0, 0}}, {Interpolation::Constant, 1, {2, 4, 0}},
        {Interpolation::Constant, 2.5f, {2, 4, 0}},  {Interpolation::Smooth, 0, {0, 0, 0}},
        {Interpolation::Smooth, 1, {2, 4, 0}},       {Interpolation::Smooth, 3, {2, 0, 6}},
    };
    for (const Case& c : cases) {
        // The key at 3 is added before the key at 1 on purpose: the builder has to put keys in
        // time order, or the samples between them would come out wrong.
        auto clip = ClipBuilder("C").Position("Body", c.interp).Key(0, {0, 0, 0}).Key(3, {2, 0, 6}).Key(1, {2, 4, 0}).Build();
        SCOPED_TRACE(testing::Message() << "interp " << static_cast<int>(c.interp) << " t " << c.t);
        ExpectVec(OnlyCurve(clip).SampleVec3(c.t), c.want);
    }
}

TEST(AnimationCurve, SmoothEasesAtTheEndsAndKeepsItsSlopeThroughInnerKeys) {
    auto two = ClipBuilder("C").Position("", Interpolation::Smooth).Key(0, {0, 0, 0}).Key(1, {1, 0, 0}).Build();
    const auto& c2 = two->curves[0];
    // 3t² - 2t³ at t = 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(c2.SampleVec3(0.25f).x, 0.15625f, 1e-5f);  // smoothstep, not 0.25
    EXPECT_NEAR(c2.SampleVec3(0.5f).x, 0.5f, 1e-5f);

    // Unevenly spaced keys: the slope at the inner key is the same from both sides.
    auto three = ClipBuilder("C").Position("", Interpolation::Smooth).Key(0, {0, 0, 0}).Key(1, {1, 0, 0}).Key(3, {3, 0, 0}).Build();
    const auto& c3 = three->curves[0];
    // A small step for one-sided differences. Their error shrinks with the step, hence the looser
    // tolerance of 0.01 on the slopes.
    const float h = 1e-3f;
    float left = (c3.SampleVec3(1).x - c3.SampleVec3(1 - h).x) / h;
    float right = (c3.SampleVec3(1 + h).x - c3.SampleVec3(1).x) / h;
    // Both neighbouring stretches rise by 1 per second, (1 - 0) / 1 and (3 - 1) / 2. A slope not
    // scaled by each stretch's duration would differ between the two sides, as one is twice as
    // long as the other.
    EXPECT_NEAR(left, 1.0f, 0.01f);
    EXPECT_NEAR(right, 1.0f, 0.01f);
}

TEST(AnimationCurve, RotationsTakeTheShortPathAndEulerKeysCanSpin) {
    for (Interpolation i : {Interpolation::Linear, Interpolation::Smooth}) {
        SCOPED_TRACE(static_cast<int>(i));
        // The second key is given in the far hemisphere (-q is the same rotation).
        Quat q90 = Quat::AngleAxis(90, Vec3::Up());
        // The dot product of the two keys is negative. Without flipping one of them the turn would
        // go the long way round and read -135 degrees at the midpoint instead of 45.
        auto clip = ClipBuilder("C").Rotation("Head", i).Key(0, Quat::Identity()).Key(2, Quat{-q90.x, -q90.y, -q90.z, -q90.w}).Build();
        const auto& c = OnlyCurve(clip);
        EXPECT_NEAR(Yaw(c.SampleQuat(0)), 0, 1e-3f);
        EXPECT_NEAR(Yaw(c.SampleQuat(1)), 45, 1e-2f);
        EXPECT_NEAR(Yaw(c.SampleQuat(2)), 90, 1e-3f);
        // Away from keys and midpoint, blended quaternions easily lose their unit length, which
        // would add scale to the rotation.
        Quat mid = c.SampleQuat(0.7f);
        EXPECT_NEAR(Dot(mid, mid), 1, 1e-5f);
    }
    // Euler curves blend the angles themselves, so 0 to 360 is a full turn. As quaternion keys
    // both ends would be the same rotation and the wheel would stand still.
    auto spin = ClipBuilder("C").Euler("Wheel").Key(0, {0, 0, 0}).Key(1, {0, 360, 0}).Build();
    EXPECT_NEAR(Yaw(OnlyCurve(spin).SampleQuat(0.25f)), 90, 1e-2f);
    // Half a turn may come out of atan2 as 180 or -180, so only its size is compared.
    EXPECT_NEAR(std::fabs(Yaw(OnlyCurve(spin).SampleQuat(0.5f))), 180, 1e-2f);
    EXPECT_NEAR(Yaw(OnlyCurve(spin).SampleQuat(0.75f)), -90, 1e-2f);

    // Euler keys on all three axes turn as the transform's own Euler angles do.
    auto tilt = ClipBuilder("C").Euler("").Key(0, {37, -120, 15}).Key(1, {-50, 200, 80}).Build();
    EXPECT_LT(Quat::Angle(OnlyCurve(tilt).SampleQuat(0), Quat::Euler(37, -120, 15)), 0.01f);
    // Each axis is blended separately: (37 - 50) / 2 = -6.5, (-120 + 200) / 2 = 40 and (15 + 80) /
    // 2 = 47.5.
    EXPECT_LT(Quat::Angle(OnlyCurve(tilt).SampleQuat(0.5f), Quat::Euler(-6.5f, 40, 47.5f)), 0.01f);
}

// With a length of 2, Loop takes the remainder, so 4.25 gives 0.25. PingPong repeats every 4 and
// runs backwards in the second half: 2.5 gives 4 - 2.5 = 1.5. Once and ClampForever both hold the
// end, but only Once reports that it has finished, and it does so at exactly 2.
TEST(AnimationClip, WrapModes) {
    struct Case {
        WrapMode mode;
        float time, want;
        bool finished;
    };
    const Case cases[] = {
        {WrapMode::Once, 1.5f, 1.5f, false},   {WrapMode::Once, 2, 2, true},           {WrapMode::Once, 3, 2, true},
        {WrapMode::Loop, 2.5f, 0.5f, false},   {WrapMode::Loop, 4.25f, 0.25f, false},  {WrapMode::PingPong, 2.5f, 1.5f, false},
        {WrapMode::PingPong, 4.5f, 0.5f, false}, {WrapMode::ClampForever, 7, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " t " << c.time);
        // A clip with a given length and no curves is valid, which keeps the timing apart from any
        // sampling.
        auto clip = ClipBuilder("C", 2).Wrap(c.mode).Build();
        EXPECT_FLOAT_EQ(clip->WrapTime(c.time), c.want);
        EXPECT_EQ(clip->Finished(c.time), c.finished);
    }
}

TEST(ClipBuilder, LengthSpreadAndRegistrationByPath) {
    auto byKeys = ClipBuilder("A").Scale("Body").Key(0.5f, Vec3::One()).Key(1.75f, {2, 2, 2}).Build();
    // The length is the time of the last key, not the 1.25 s between the first and the last.
    EXPECT_FLOAT_EQ(byKeys->length, 1.75f);

    // Spread places the first value at 0 and the last at the clip's end, so four values over 3 s
    // fall on 0, 1, 2 and 3.
    auto spread = ClipBuilder("B", 3).Position("").Spread({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, -1, 0}}).Build();
    EXPECT_FLOAT_EQ(spread->length, 3);
    ExpectVec(spread->curves[0].SampleVec3(1), {0, 1, 0});
    ExpectVec(spread->curves[0].SampleVec3(3), {0, -1, 0});

    Resources res;
    auto unnamed = ClipBuilder("").Position("").Key(0, Vec3::Zero()).Build();
    AnimationClip::Register(res, "Characters/Rhino/RhinoIdle_Animation", unnamed);
    auto loaded = AnimationClip::Load(res, "Characters/Rhino/RhinoIdle_Animation");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, "RhinoIdle_Animation");
    res.RegisterAsset("Texts/Note", std::make_shared<TextAsset>("hello"));
    // An asset of another type gives null, just as an unknown path does, so callers have one
    // failure to check.
    EXPECT_FALSE(AnimationClip::Load(res, "Texts/Note"));
    EXPECT_FALSE(AnimationClip::Load(res, "Characters/Nobody"));
}

TEST(ClipBuilder, MistakesNameTheClipAndThePart) {
    struct Case {
        const char* what;
        // Some mistakes are thrown by the call that makes them and others not before Build, when
        // all keys are known. That is why only some of these chains end in Build.
        std::function<void()> build;
        const char* fragment;
    };
    const Case cases[] = {
        {"key first", [] { ClipBuilder("Idle").Key(0, Vec3::Zero()); }, "before any curve"},
        {"quat on position", [] { ClipBuilder("Idle").Position("Body/Head").Key(0, Quat::Identity()); }, "'Body/Head'"},
        {"vector on rotation", [] { ClipBuilder("Idle").Rotation("Body").Key(0, Vec3::Zero()); }, "rotation curve of 'Body'"},
        {"two rotations", [] { ClipBuilder("Idle").Euler("Body").Key(0, Vec3::Zero()).Rotation("Body"); }, "second rotation curve for 'Body'"},
        {"same time", [] { ClipBuilder("Idle").Position("Arm").Key(1, Vec3::Zero()).Key(1, Vec3::One()).Build(); }, "two keys at time 1"},
        {"negative time", [] { ClipBuilder("Idle").Position("Arm").Key(-1, Vec3::Zero()).Build(); }, "'Arm'"},
        {"no keys", [] { ClipBuilder("Idle").Scale("Leg").Build(); }, "'Leg' has no keys"},
        {"spread without length", [] { ClipBuilder("Idle").Position("").Spread({Vec3::Zero(), Vec3::One()}); }, "length"},
        {"zero quaternion", [] { ClipBuilder("Idle").Rotation("").Key(0, Quat{0, 0, 0, 0}).Build(); }, "zero length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.build();
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and fails the test too.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr("'Idle'"));
            EXPECT_THAT(e.what(), HasSubstr(c.fragment));
        }
    }
}
