// Each driver template carries its nine clips and every part they move;
// the one-off clips play once and are short enough for the race's override;
// seated in a kart, each clip moves the driver the way its name says.
#include <gtest/gtest.h>

#include <functional>

#include "content/characters/Characters.h"
#include "content/characters/DriverClips.h"
#include "engine/anim/Animation.h"
#include "game/data/Loader.h"
#include "support/GameFixture.h"
#include "unit/content/CharacterSeat.h"

namespace wk::test {
namespace {

using content::kDriverClipSuffixes;
using content::kDriverNames;

using CharacterClips = GameFixture;

// Plays the clips on an unseated driver, just as loaded, and looks for missing parts, logged
// complaints and clips that leave the head still.
TEST_F(CharacterClips, EveryDriverPlaysEachOfItsNineClipsOnItsOwnParts) {
    for (const std::string& name : kDriverNames) {
        SCOPED_TRACE(name);
        Object* driver = LoadDriver(name);
        ASSERT_NE(driver, nullptr);
        for (const char* part : {"Body", "Body/Head", "Body/ArmL", "Body/ArmR"})
            EXPECT_NE(driver->FindChild(part), nullptr) << part;
        auto* animation = driver->GetComponent<Animation>();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->ClipCount(), 9);

        Object* head = driver->FindChild("Body/Head");
        ASSERT_NE(head, nullptr);
        // Taken before any clip plays; each clip's head rotation is compared with this one.
        const Quat restHead = head->transform().Rotation();
        for (const std::string& suffix : kDriverClipSuffixes) {
            SCOPED_TRACE(suffix);
            // Made anew for each clip and before Play, so a logged line is reported under the clip
            // that caused it.
            LogCapture log;
            ASSERT_TRUE(animation->Play(name + suffix));
            // Samples the pose 30% in, for example at 0.3 of a clip of length 1, rather than on
            // its first frame.
            animation->Advance(animation->ClipLength(name + suffix) * 0.3f);
            EXPECT_TRUE(log.Lines().empty()) << log.Text();
            // Every clip moves the head relative to the world.
            EXPECT_GT(Quat::Angle(restHead, head->transform().Rotation()), 2.0f);
            animation->Stop();
        }
    }
}

// One moment of one clip and the pose expected there. A suffix may appear more than once:
// Use_Animation is sampled at 0.3 for the wind-up and at 0.55 for the throw.
struct Gesture {
    const char* suffix;
    float at;  // fraction of the clip's length
    const char* what;
    std::function<bool(Object& driver, const Vec3& restBody)> holds;
};

// World direction the part points in. With the driver seated, x is right, y up and z ahead, so
// each component of this unit vector tells how far the part is turned that way.
Vec3 Ahead(Object& d, const char* part) { return d.FindChild(part)->transform().Forward(); }

TEST_F(CharacterClips, SeatedDriversActOutEachClip) {
    const std::vector<Gesture> gestures = {
        {"Right_Animation", 0.5f, "leans and looks right",
         [](Object& d, const Vec3&) { return d.FindChild("Body")->transform().Up().x > 0.15f && Ahead(d, "Body/Head").x > 0.4f; }},
        {"Left_Animation", 0.5f, "leans and looks left",
         [](Object& d, const Vec3&) { return d.FindChild("Body")->transform().Up().x < -0.15f && Ahead(d, "Body/Head").x < -0.4f; }},
        {"Reverse_Animation", 0.5f, "looks back", [](Object& d, const Vec3&) { return Ahead(d, "Body/Head").z < 0; }},
        {"Use_Animation", 0.3f, "winds the right arm up and back",
         [](Object& d, const Vec3&) { return Ahead(d, "Body/ArmR").y > 0 && Ahead(d, "Body/ArmR").z < -0.5f; }},
        {"Use_Animation", 0.55f, "throws the right arm forward",
         [](Object& d, const Vec3&) { return Ahead(d, "Body/ArmR").z > 0.7f && Ahead(d, "Body/ArmR").y > -0.2f; }},
        {"Hit_Animation", 0.4f, "is thrown up and spun round",
         [](Object& d, const Vec3& rest) {
             // Facing ahead gives z = 1; below 0.5 the body has turned more than 60 degrees from
             // ahead.
             return d.FindChild("Body")->transform().Position().y > rest.y + 0.05f && Ahead(d, "Body").z < 0.5f;
         }},
        {"Yeah_Animation", 0.25f, "raises both arms",
         [](Object& d, const Vec3&) { return Ahead(d, "Body/ArmL").y > 0.5f && Ahead(d, "Body/ArmR").y > 0.5f; }},
        {"Victory_Animation", 0.5f, "jumps with both arms up",
         [](Object& d, const Vec3& rest) {
             // The jump must rise 0.15 above rest, three times what Hit_Animation needs. An arm's
             // y above 0.5 means it points more than 30 degrees above level.
             return d.FindChild("Body")->transform().Position().y > rest.y + 0.15f && Ahead(d, "Body/ArmL").y > 0.5f &&
                    Ahead(d, "Body/ArmR").y > 0.5f;
         }},
        {"Defeat_Animation", 0.5f, "slumps with the head hanging",
         [](Object& d, const Vec3& rest) {
             // The body has to sink below its rest height while the head points more than 30
             // degrees below level.
             return d.FindChild("Body")->transform().Position().y < rest.y && Ahead(d, "Body/Head").y < -0.5f;
         }},
    };
    for (const std::string& name : kDriverNames) {
        Object* driver = LoadDriver(name);
        // Seating comes before restBody is read, since both the rest height and the directions are
        // in world space.
        SeatInKart(*engine, driver);
        auto* animation = driver->GetComponent<Animation>();
        const Vec3 restBody = driver->FindChild("Body")->transform().Position();
        for (const Gesture& g : gestures) {
            animation->Stop();
            ASSERT_TRUE(animation->Play(name + g.suffix));
            // Puts the clip back at its start, so that Advance lands on the wanted fraction even
            // when the previous gesture used the same clip.
            animation->Rewind(name + g.suffix);
            animation->Advance(animation->ClipLength(name + g.suffix) * g.at);
            EXPECT_TRUE(g.holds(*driver, restBody)) << name << g.suffix << " at " << g.at << " " << g.what;
        }
    }
}

// Reads the clips' settings without playing them.
TEST_F(CharacterClips, OneOffClipsPlayOnceAndBriefly_StateClipsLoop) {
    for (const std::string& name : kDriverNames) {
        SCOPED_TRACE(name);
        auto* animation = LoadDriver(name)->GetComponent<Animation>();
        for (const std::string& suffix : kDriverClipSuffixes) {
            const AnimationClip* clip = animation->GetClip(name + suffix);
            ASSERT_NE(clip, nullptr) << suffix;
            // Every suffix outside these three must loop, Victory_Animation and Defeat_Animation
            // included.
            bool oneOff = suffix == "Use_Animation" || suffix == "Hit_Animation" || suffix == "Yeah_Animation";
            if (oneOff) {
                EXPECT_EQ(clip->wrapMode, WrapMode::Once) << suffix;
                // Both ends are allowed: a length of exactly 0.5 or 1.2 passes.
                EXPECT_GE(clip->length, 0.5f) << suffix;
                EXPECT_LE(clip->length, 1.2f) << suffix;
            } else {
                EXPECT_EQ(clip->wrapMode, WrapMode::Loop) << suffix;
            }
        }
    }
}

}  // namespace
}  // namespace wk::test
