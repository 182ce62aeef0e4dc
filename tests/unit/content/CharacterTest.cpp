// The drivers sit upright in the kart, facing ahead and kart-sized; each
// driver has its own kart paint; the shield bubble covers the kart.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/characters/Characters.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Loader.h"
#include "support/GameFixture.h"
#include "unit/content/CharacterSeat.h"

namespace wk::test {
namespace {

using content::kDriverNames;

using Characters = GameFixture;

Bounds DrawnBounds(Object& anObject) {
    Bounds b;
    bool first = true;
    for (MeshRenderer* r : anObject.GetComponentsInChildren<MeshRenderer>()) {
        Bounds w = r->WorldBounds();
        if (first) b = w, first = false;
        b.Encapsulate(w.Min());
        b.Encapsulate(w.Max());
    }
    return b;
}

// Seated the way the kart body seats them, drivers stand upright, sit on the
// kart about 1.2 units tall and face the driving direction.
TEST_F(Characters, SeatedDriversAreUprightKartSizedAndFaceAhead) {
    for (const std::string& name : kDriverNames) {
        SCOPED_TRACE(name);
        Object* driver = LoadDriver(name);
        SeatInKart(*engine, driver);
        Object* body = driver->FindChild("Body");
        EXPECT_NEAR(Dot(body->transform().Up(), Vec3::Up()), 1.0f, 1e-3f);
        EXPECT_NEAR(Dot(body->transform().Forward(), Vec3::Forward()), 1.0f, 1e-3f);
        EXPECT_NEAR(Distance(body->transform().Position(), content::kSeatOnKart), 0.0f, 1e-3f);
        // The head looks ahead: its front (the eyes, snout or beak) lies forward of the neck.
        Object* head = driver->FindChild("Body/Head");
        Bounds h = DrawnBounds(*head);
        EXPECT_GT(h.Max().z - head->transform().Position().z, 0.2f);

        Bounds b = DrawnBounds(*driver);
        float seated = b.Max().y - content::kSeatOnKart.y;
        EXPECT_GE(seated, 0.95f);
        EXPECT_LE(seated, 1.45f);
        EXPECT_LE(b.Size().x, 1.3f);
        // The right arm is on the driver's right.
        EXPECT_GT(driver->FindChild("Body/ArmR")->transform().Position().x, 0.1f);
    }
}

TEST_F(Characters, EachDriverHasItsOwnKartPaint) {
    std::set<std::tuple<int, int, int>> colors;
    for (const std::string& name : kDriverNames) {
        SCOPED_TRACE(name);
        auto m = game::Loader::Load<Material>(game::Loader::LoadMaterial("Shared", "Karts/Kart" + name + "_Material"));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name, "Kart" + name + "_Material");
        ASSERT_TRUE(m->HasProperty("_Color"));
        ASSERT_NE(m->mainTexture(), nullptr);
        EXPECT_FALSE(m->mainTexture()->Missing());
        Color c = m->color();
        colors.insert({static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)});
    }
    EXPECT_EQ(colors.size(), kDriverNames.size());
}

TEST_F(Characters, ShieldIsATranslucentBubbleAroundTheKart) {
    Object* shield = game::Loader::LoadSceneObject("Shared", "Items/ItemShield_Prefab");
    ASSERT_NE(shield, nullptr);
    Object* root = engine->CreateObject("KartRoot");
    Object* model = engine->CreateObject("Kart", root);
    model->transform().SetLocalEulerAngles({-90, 180, 0});
    shield->SetParent(model, false);
    auto* renderer = shield->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->sharedMaterial()->IsTransparent());
    EXPECT_LT(renderer->sharedMaterial()->color().a, 0.6f);
    Bounds b = renderer->WorldBounds();
    // Covers a 1 x 1.8 kart and a seated driver.
    EXPECT_LT(b.Min().x, -0.6f);
    EXPECT_GT(b.Max().x, 0.6f);
    EXPECT_LT(b.Min().z, -1.0f);
    EXPECT_GT(b.Max().z, 1.0f);
    EXPECT_GT(b.Max().y, 2.0f);
}

}  // namespace
}  // namespace wk::test
