// The skid mark ring and its ribbon mesh, and the fading trail.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Data.h"
#include "game/karts/Skidmarks.h"
#include "game/karts/TrailScript.h"
#include "support/GameFixture.h"

namespace wk::game::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SkidmarksTest : public wk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Object* o = engine->CreateObject("Marks");
        renderer = o->AddComponent<MeshRenderer>();
        marks = o->AddComponent<Skidmarks>();
        engine->FlushPending();
    }
    // A mark at z on flat ground, continuing `last`.
    int At(float z, int last, float intensity = 0.5f, const std::string& type = "Tarmac") {
        return marks->AddSkidMark({0, 0, z}, Vec3::Up(), intensity, last, type);
    }
    const Mesh& mesh() const { return *renderer->mesh; }
    MeshRenderer* renderer = nullptr;
    Skidmarks* marks = nullptr;
};

TEST_F(SkidmarksTest, OnCreationTheRingAndAnEmptyMeshExist) {
    ASSERT_NE(renderer->mesh, nullptr);
    EXPECT_EQ(marks->skidmarks.size(), 64u);
    EXPECT_EQ(mesh().vertices.size(), 0u);
}

TEST_F(SkidmarksTest, AStripsFirstMarkHasNoSegmentAndLaterMarksJoinTheirPrevious) {
    EXPECT_EQ(At(0, -1, 0.3f), 0);
    RunFrames(1);
    EXPECT_TRUE(mesh().vertices.empty());

    EXPECT_EQ(At(1, 0, 0.4f), 1);
    EXPECT_EQ(At(2, 1, 0.6f), 2);
    RunFrames(1);
    ASSERT_EQ(mesh().vertices.size(), 8u);
    // Across the mark: cross(along +z, up) points to -x; posl on that side.
    // The strip's first point took its edges at the second point.
    ExpectNear(mesh().vertices[0], {-0.2f, 0.02f, 1});
    ExpectNear(mesh().vertices[1], {0.2f, 0.02f, 1});
    ExpectNear(mesh().vertices[2], {-0.2f, 0.02f, 1});
    ExpectNear(mesh().vertices[3], {0.2f, 0.02f, 1});
    // Second segment: from mark 1 to mark 2.
    ExpectNear(mesh().vertices[4], {-0.2f, 0.02f, 1});
    ExpectNear(mesh().vertices[5], {0.2f, 0.02f, 1});
    ExpectNear(mesh().vertices[6], {-0.2f, 0.02f, 2});
    ExpectNear(mesh().vertices[7], {0.2f, 0.02f, 2});
    EXPECT_EQ(mesh().Triangles(0), (std::vector<uint32_t>{0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}));
    // Black, with the alpha of each end's intensity; Tarmac is the first quarter.
    EXPECT_FLOAT_EQ(mesh().colors[4].a, 0.4f);
    EXPECT_FLOAT_EQ(mesh().colors[5].a, 0.4f);
    EXPECT_FLOAT_EQ(mesh().colors[6].a, 0.6f);
    EXPECT_FLOAT_EQ(mesh().colors[7].r, 0);
    const std::vector<Vec2> uv = {{0, 0}, {0.25f, 0}, {0, 1}, {0.25f, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mesh().uv[4 + i].x, uv[i].x);
        EXPECT_FLOAT_EQ(mesh().uv[4 + i].y, uv[i].y);
    }
    ExpectNear(mesh().normals[6], Vec3::Up());
}

TEST_F(SkidmarksTest, GroundTypesPickTheirQuarterAndOtherNamesKeepTheSlotsType) {
    const struct {
        const char* type;
        float u;
    } cases[] = {{"Dirt", 0.25f}, {"Sand", 0.5f}, {"Snow", 0.75f}, {"Tarmac", 0}};
    int last = At(0, -1);
    for (const auto& c : cases) {
        last = At(static_cast<float>(last + 1), last, 0.5f, c.type);
        RunFrames(1);
        ASSERT_FALSE(mesh().uv.empty());
        EXPECT_FLOAT_EQ(mesh().uv[mesh().uv.size() - 4].x, c.u) << c.type;
        EXPECT_FLOAT_EQ(mesh().uv[mesh().uv.size() - 3].x, c.u + 0.25f) << c.type;
    }
    marks->skidmarks[static_cast<size_t>(marks->numMarks % marks->maxMarks)].groundType = 2;
    At(static_cast<float>(last + 1), last, 0.5f, "Gravel");
    RunFrames(1);
    EXPECT_FLOAT_EQ(mesh().uv[mesh().uv.size() - 4].x, 0.5f);
}

TEST_F(SkidmarksTest, IntensityIsCappedAtOneAndANegativeOneAddsNothing) {
    At(0, -1, 3);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].intensity, 1);
    EXPECT_EQ(At(1, 0, -0.1f), -1);
    EXPECT_EQ(marks->numMarks, 1);
}

TEST_F(SkidmarksTest, The65thMarkOverwritesTheFirstAndSegmentsOffTheRingVanish) {
    int last = -1;
    for (int i = 0; i < 65; ++i) last = At(static_cast<float>(i), last);
    EXPECT_EQ(last, 64);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].pos.z, 64);
    RunFrames(1);
    // Marks 1 and 2 join points at or below numMarks - maxMarks = 1: not drawn.
    ASSERT_EQ(mesh().vertices.size(), 62u * 4);
    // Slot 0 now draws the newest segment, from mark 63 to mark 64.
    EXPECT_FLOAT_EQ(mesh().vertices[0].z, 63);
    EXPECT_FLOAT_EQ(mesh().vertices[2].z, 64);
    for (const Vec3& v : mesh().vertices) EXPECT_GE(v.z, 2);
}

TEST_F(SkidmarksTest, TheMeshIsRebuiltOnlyInFramesThatAddedMarks) {
    At(0, -1);
    At(1, 0);
    RunFrames(1);
    auto version = mesh().Version();
    RunFrames(3);
    EXPECT_EQ(mesh().Version(), version);
    At(2, 1);
    RunFrames(1);
    EXPECT_NE(mesh().Version(), version);
    EXPECT_EQ(mesh().vertices.size(), 8u);
}

class TrailTest : public wk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ball = engine->CreateObject("Ball");
        trail = TrailScript::AddTrail(ball);
        ASSERT_NE(trail, nullptr);
    }
    // Moves the ball one unit along +z per frame.
    void Roll(int aFrames) {
        for (int i = 0; i < aFrames; ++i) {
            ball->transform().SetPosition(ball->transform().Position() + Vec3{0, 0, 1});
            RunFrames(1);
        }
    }
    const Mesh& mesh() const { return *trail->GetComponent<MeshRenderer>()->mesh; }
    Object* ball = nullptr;
    TrailScript* trail = nullptr;
};

TEST_F(TrailTest, AddTrailFollowsTheObjectWithAnInstanceOfTheTrailMaterial) {
    EXPECT_EQ(trail->object().name, "BallTrail");
    EXPECT_EQ(trail->followGO.get(), ball);
    EXPECT_EQ(trail->normal, TrailScript::Normal::Y);
    ASSERT_NE(trail->material, nullptr);
    EXPECT_EQ(trail->material->name, "TrailMaterial (Instance)");
    Roll(1);
    EXPECT_EQ(trail->GetComponent<MeshRenderer>()->sharedMaterial(), trail->material);
}

TEST_F(TrailTest, SectionsFadeAtEachRebuildAndLeaveTheTrailBelowOnePercent) {
    Roll(30);
    // Each drawn section loses 0.1 per rebuild and leaves at the tenth:
    // nine segments stay, and the newest is drawn at 2 x its intensity.
    ASSERT_EQ(mesh().vertices.size(), 9u * 4);
    // The newer end of each segment: 2 x 0.9 down to 2 x 0.1; the tail's
    // older end has already left (alpha 0).
    float newest = 0, oldest = 1, tail = 1;
    for (size_t k = 0; k < 9; ++k) {
        float a = mesh().colors[4 * k + 2].a;
        newest = std::max(newest, a);
        oldest = std::min(oldest, a);
        tail = std::min(tail, mesh().colors[4 * k].a);
    }
    EXPECT_NEAR(newest, 2 * 0.9f, 1e-4f);
    EXPECT_NEAR(oldest, 2 * 0.1f, 1e-4f);
    EXPECT_NEAR(tail, 0, 1e-4f);
    int gone = 0;
    for (const TrailSection& s : trail->trailSections) gone += s.intensity < 0.01f && s.lastIndex == -1 ? 1 : 0;
    EXPECT_GE(gone, 15);
}

TEST_F(TrailTest, TheFadeFollowsTheTimeScale) {
    engine->time().timeScale = 0.5f;
    Roll(60);
    // 0.05 per rebuild: nineteen segments stay.
    EXPECT_EQ(mesh().vertices.size(), 19u * 4);
}

TEST_F(TrailTest, NothingIsAddedWhilePausedOrNotGenerating) {
    Roll(3);
    int sections = trail->curNextNumSection;
    Data::pause = true;
    Roll(3);
    EXPECT_EQ(trail->curNextNumSection, sections);
    Data::pause = false;
    trail->SetGeneratingTrail(false);
    Roll(3);
    EXPECT_EQ(trail->curNextNumSection, sections);
    // Switching back on starts a new strip: its first section joins nothing.
    trail->SetGeneratingTrail(true);
    Roll(1);
    EXPECT_EQ(trail->trailSections[static_cast<size_t>(sections)].lastIndex, -1);
    Roll(1);
    EXPECT_EQ(trail->trailSections[static_cast<size_t>(sections + 1)].lastIndex, sections);
}

}  // namespace
}  // namespace wk::game::test
