// The Animation component on a small character: Char > Body > Head.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace wk;

namespace {

// A power of two, so sums of steps are exact in a float: eight frames make exactly 1 s and the
// expected poses need no slack for drifting time.
constexpr float kStep = 0.125f;

// Turns the forward axis and measures its heading on the ground plane: +z reads 0, +x reads 90,
// and the result lies between -180 and 180.
float Yaw(const Quat& q) {
    Vec3 f = q * Vec3::Forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

// A clip that holds the head at one position and yaw.
std::shared_ptr<AnimationClip> Pose(const std::string& name, Vec3 head, float yaw) {
    // The length of 1 has to be given, because keys alone would set it to the time of the last
    // key, which is 0 here.
    return ClipBuilder(name, 1)
        .Wrap(WrapMode::Loop)
        .Position("Body/Head").Key(0, head)
        .Euler("Body/Head").Key(0, {0, yaw, 0})
        .Build();
}

class AnimationTest : public testing::Test {
protected:
    void SetUp() override {
        root = e.CreateObject("Char");
        body = e.CreateObject("Body", root);
        head = e.CreateObject("Head", body);
        // A rest height other than zero lets a test tell the rest pose apart from a clip's zero
        // key.
        head->transform().localPosition = {0, 1, 0};
        anim = root->AddComponent<Animation>();
    }
    void Frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) e.RunFrame(dt);
    }
    Vec3 HeadPos() const { return head->transform().localPosition; }

    // The engine creates the objects and the component; the pointers below only borrow them and
    // are valid while it lives.
    Engine e;
    Object* root = nullptr;
    Object* body = nullptr;
    Object* head = nullptr;
    Animation* anim = nullptr;
};

}  // namespace

TEST_F(AnimationTest, PlaysAChildPathAndWrapsLoopAndOnce) {
    // Head rises 0 -> 2 over 1 s; the body swings about y.
    auto rise = [](const std::string& name, WrapMode mode) {
        return ClipBuilder(name).Wrap(mode)
            .Position("Body/Head").Key(0, {0, 0, 0}).Key(1, {0, 2, 0})
            .Euler("Body").Key(0, {0, 0, 0}).Key(1, {0, 90, 0})
            .Build();
    };
    anim->AddClip(rise("Loop", WrapMode::Loop));
    anim->AddClip(rise("Once", WrapMode::Once));
    EXPECT_TRUE(anim->HasClip("Once"));
    EXPECT_FLOAT_EQ(anim->ClipLength("Once"), 1);
    EXPECT_EQ(anim->GetClip("Nope"), nullptr);

    ASSERT_TRUE(anim->Play("Loop"));
    // The head is at 2 * 0.25 = 0.5 and the body at 90 * 0.25 = 22.5 degrees.
    Frames(2);  // 0.25 s
    EXPECT_NEAR(HeadPos().y, 0.5f, 1e-5f);
    EXPECT_NEAR(Yaw(body->transform().localRotation), 22.5f, 1e-3f);
    EXPECT_EQ(root->transform().localPosition, Vec3::Zero());
    Frames(8);  // 1.25 s: wrapped to 0.25
    EXPECT_NEAR(HeadPos().y, 0.5f, 1e-5f);
    EXPECT_TRUE(anim->IsPlaying("Loop"));
    // The state's clock runs on past the clip's length; only the time used for sampling wraps, so
    // 1.25 reads the pose at 0.25.
    EXPECT_FLOAT_EQ(anim->GetState("Loop")->time, 1.25f);

    ASSERT_TRUE(anim->Play("Once"));
    EXPECT_FALSE(anim->IsPlaying("Loop"));
    // Play starts the new clip at its own time 0: six frames are 0.75 s, so the height is 1.5.
    Frames(6);
    EXPECT_NEAR(HeadPos().y, 1.5f, 1e-5f);
    Frames(4);  // past the end: holds the last pose and stops
    EXPECT_NEAR(HeadPos().y, 2, 1e-5f);
    EXPECT_FALSE(anim->IsPlaying("Once"));
    EXPECT_FALSE(anim->isPlaying());
    // Stopping must not put the head back at its rest height of 1.
    Frames(2);
    EXPECT_NEAR(HeadPos().y, 2, 1e-5f);
    ASSERT_TRUE(anim->Play("Once"));  // a stopped clip starts over
    Frames(1);
    EXPECT_NEAR(HeadPos().y, 0.25f, 1e-5f);
}

TEST_F(AnimationTest, CrossFadeBlendsHalfwayAndEndsOnTheNewClip) {
    anim->AddClip(Pose("A", {0, 0, 0}, 0));
    anim->AddClip(Pose("B", {2, 0, 0}, 90));
    anim->Play("A");
    // Lets A pose the head by itself before any fade begins.
    Frames(1);
    // Called every frame, as drivers do: the fade still ends in its time.
    auto fade = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            anim->CrossFade("B", 0.5f);
            Frames(1);
        }
    };
    fade(2);  // 0.25 of 0.5 s
    // Both clips weigh one half here, so x is 0.5 * 0 + 0.5 * 2 = 1, and the yaw lies midway
    // between 0 and 90.
    EXPECT_NEAR(HeadPos().x, 1, 1e-5f);
    EXPECT_NEAR(Yaw(head->transform().localRotation), 45, 1e-2f);
    EXPECT_FLOAT_EQ(anim->GetState("A")->weight, 0.5f);
    EXPECT_TRUE(anim->IsPlaying("A"));
    fade(2);
    EXPECT_NEAR(HeadPos().x, 2, 1e-5f);
    EXPECT_NEAR(Yaw(head->transform().localRotation), 90, 1e-2f);
    // The outgoing clip stops by itself once the fade has run its 0.5 s.
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_TRUE(anim->IsPlaying("B"));
    EXPECT_FLOAT_EQ(anim->GetState("B")->weight, 1);
    EXPECT_FLOAT_EQ(anim->GetState("B")->time, 0.5f);  // repeated calls did not restart it
}

TEST_F(AnimationTest, FadingInFromNothingStartsAtTheRestPose) {
    anim->AddClip(Pose("Up", {0, 3, 0}, 0));
    anim->CrossFade("Up", 0.5f);
    // No clip was playing, so the rest pose fills the half of the weight that "Up" does not have
    // yet: 0.5 * 1 + 0.5 * 3 = 2.
    Frames(2);
    EXPECT_NEAR(HeadPos().y, 2, 1e-5f);  // halfway from the rest height 1 to 3
    Frames(2);
    EXPECT_NEAR(HeadPos().y, 3, 1e-5f);
}

TEST_F(AnimationTest, MissingPartsAreSkippedAndLoggedOnceAndFoundWhenTheyAppear) {
    LogCapture log;
    anim->AddClip(ClipBuilder("Wag", 1).Wrap(WrapMode::Loop)
                      .Euler("Body/Tail").Key(0, {0, 0, 0}).Key(1, {0, 0, 40})
                      .Position("Body/Head").Key(0, {0, 0, 0}).Key(1, {0, 4, 0})
                      .Build());
    anim->Play("Wag");
    Frames(4);
    EXPECT_NEAR(HeadPos().y, 2, 1e-5f);  // the part that exists still moves
    // Four frames looked for the tail in vain, yet the message appears once.
    EXPECT_EQ(log.Count("'Body/Tail'"), 1);

    Object* tail = e.CreateObject("Tail", body);
    Frames(2);  // 0.75 s
    // At 0.75 s the tail has rolled 40 * 0.75 = 30 degrees, and the z part of that quaternion is
    // the sine of half the angle.
    EXPECT_NEAR(tail->transform().localRotation.z, std::sin(30 * kDeg2Rad / 2), 1e-4f);

    // The head moves elsewhere: it is let go; a new head under the body is taken instead.
    head->SetParent(root);
    // Read after the move, so that the later comparison sees only what the animation does to the
    // old head.
    Vec3 left = HeadPos();
    Object* newHead = e.CreateObject("Head", body);
    Frames(4);  // 0.25 s into the second loop
    EXPECT_EQ(HeadPos(), left);
    // Ten frames are 1.25 s, which wraps to 0.25: 4 * 0.25 = 1.
    EXPECT_NEAR(newHead->transform().localPosition.y, 1, 1e-5f);

    e.DestroyImmediate(newHead);
    Frames(1);
    // No frame ran between moving the old head and creating the new one, so the first frame to
    // miss the path is the one after the destruction.
    EXPECT_EQ(log.Count("'Body/Head'"), 1);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesPoseAndFade) {
    anim->AddClip(ClipBuilder("Bob").Wrap(WrapMode::Loop).Position("Body/Head").Key(0, {0, 0, 0}).Key(1, {0, 1, 0}).Build());
    anim->AddClip(Pose("Still", {0, 0, 0}, 0));
    anim->Play("Bob");
    Frames(2);
    anim->CrossFade("Still", 1);
    Frames(1);
    // Taken in the middle of the fade, so both the clip's clock and its weight would still be
    // changing if time ran.
    Vec3 pose = HeadPos();
    float weight = anim->GetState("Bob")->weight;
    e.time().timeScale = 0;
    Frames(10);
    EXPECT_EQ(HeadPos(), pose);
    EXPECT_FLOAT_EQ(anim->GetState("Bob")->weight, weight);
    // Three frames ran before the freeze, 3 * 0.125 = 0.375, and the ten frozen ones add nothing.
    EXPECT_FLOAT_EQ(anim->GetState("Bob")->time, 0.375f);
    e.time().timeScale = 1;
    Frames(1);
    EXPECT_NE(HeadPos(), pose);
}

TEST_F(AnimationTest, ClipsByResourcePathDefaultClipAndUnknownNames) {
    LogCapture log;
    // The clip has an empty name, so it takes the last part of its path, and that is the name used
    // to play it below.
    AnimationClip::Register(e.resources(), "Tracks/CityTrack1Dummies", Pose("", {0, 5, 0}, 0));
    EXPECT_TRUE(anim->AddClip(e.resources(), "Tracks/CityTrack1Dummies"));
    EXPECT_FALSE(anim->AddClip(e.resources(), "Tracks/Nowhere"));
    EXPECT_TRUE(log.Contains("no animation clip at 'Tracks/Nowhere'"));
    // Nothing calls Play: the component starts its default clip by itself on the first frame.
    anim->defaultClip = "CityTrack1Dummies";
    Frames(1);
    EXPECT_TRUE(anim->IsPlaying("CityTrack1Dummies"));
    EXPECT_NEAR(HeadPos().y, 5, 1e-5f);

    EXPECT_FALSE(anim->CrossFade("Cheer", 0.3f));
    EXPECT_FALSE(anim->Play("Cheer"));
    // Two failed calls, through different methods, share one message, and the clip that is playing
    // carries on.
    EXPECT_EQ(log.Count("'Cheer'"), 1);
    EXPECT_TRUE(anim->IsPlaying("CityTrack1Dummies"));
}
