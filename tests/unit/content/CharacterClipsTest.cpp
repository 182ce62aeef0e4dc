// Each driver template carries its nine clips and every part they move;
// the one-off clips play once and are short enough for the race's override.
#include <gtest/gtest.h>

#include "content/characters/Characters.h"
#include "content/characters/DriverClips.h"
#include "engine/anim/Animation.h"
#include "game/data/Loader.h"
#include "support/GameFixture.h"

namespace wk::test {
namespace {

using content::kDriverClipSuffixes;
using content::kDriverNames;

using CharacterClips = GameFixture;

Object* LoadDriver(const std::string& aName) { return game::Loader::LoadSceneObject("Shared", "Characters/" + aName + "_Prefab"); }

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
        for (const std::string& suffix : kDriverClipSuffixes) {
            SCOPED_TRACE(suffix);
            LogCapture log;
            const Quat restHead = head->transform().Rotation();
            ASSERT_TRUE(animation->Play(name + suffix));
            animation->Advance(animation->ClipLength(name + suffix) * 0.3f);
            EXPECT_TRUE(log.Lines().empty()) << log.Text();
            // Every clip moves the head relative to the world.
            EXPECT_GT(Quat::Angle(restHead, head->transform().Rotation()), 2.0f);
            animation->Stop();
            animation->Sample();
        }
    }
}

TEST_F(CharacterClips, OneOffClipsPlayOnceAndBriefly_StateClipsLoop) {
    for (const std::string& name : kDriverNames) {
        SCOPED_TRACE(name);
        auto* animation = LoadDriver(name)->GetComponent<Animation>();
        for (const std::string& suffix : kDriverClipSuffixes) {
            const AnimationClip* clip = animation->GetClip(name + suffix);
            ASSERT_NE(clip, nullptr) << suffix;
            bool oneOff = suffix == "Use_Animation" || suffix == "Hit_Animation" || suffix == "Yeah_Animation";
            if (oneOff) {
                EXPECT_EQ(clip->wrapMode, WrapMode::Once) << suffix;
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
