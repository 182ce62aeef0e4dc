// What the kart body reads under it and how it meets walls and other karts.
#include <cmath>

#include "KartFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"

namespace wk::game::test {
namespace {

using State = KartController::ControllerState;

class KartSurface : public KartFixture {
protected:
    // A 20 x 20 street at y = 0 around x = 0: its left half (submesh 0)
    // is "Road_Material" with the texture "Asphalt", its right half
    // "Grass_Material" without a texture; u runs 0 to 1 from left to right.
    void MakeStreet() {
        // With the flat ground switched off, the street is the only surface below the kart, so
        // each reading must come from it.
        ground->SetActive(false);
        Object* street = engine->CreateObject("Street");
        street->layer = Layers::Ground;
        auto mesh = std::make_shared<Mesh>("Street");
        auto collision = std::make_shared<CollisionMesh>();
        // Vertices are numbered column by column: 0 and 1 at x = -10, 2 and 3 at x = 0, 4 and 5 at
        // x = 10, with the lower z first in each pair. The index lists below rely on this order.
        for (float x : {-10.0f, 0.0f, 10.0f})
            for (float z : {-10.0f, 10.0f}) {
                mesh->vertices.push_back({x, 0, z});
                mesh->uv.push_back({(x + 10) / 20, (z + 10) / 20});
            }
        // The collision mesh takes its own copies here, before the drawn mesh gives up its arrays
        // at the end of this method.
        collision->positions = mesh->vertices;
        collision->uvs = mesh->uv;
        // Quads between columns 0-1 and 1-2, clockwise from above.
        std::vector<uint32_t> left = {0, 1, 3, 0, 3, 2}, right = {2, 3, 5, 2, 5, 4};
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles(left, 0);
        mesh->SetTriangles(right, 1);
        mesh->MarkChanged();
        collision->indices = left;
        // The right half must follow the left one, because the submesh list below assigns
        // triangles by count in this order: the first two are road, the next two grass.
        collision->indices.insert(collision->indices.end(), right.begin(), right.end());
        collision->submeshes = {{2, "Road_Material"}, {2, "Grass_Material"}};
        street->AddComponent<MeshCollider>()->SetMesh(collision);
        auto road = std::make_shared<Material>("Lit");
        road->name = "Road_Material";
        auto asphalt = std::make_shared<Texture>(4, 4);
        asphalt->name = "Asphalt";
        road->SetMainTexture(asphalt);
        auto grass = std::make_shared<Material>("Lit");
        grass->name = "Grass_Material";
        auto* renderer = street->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->materials = {road, grass};
        // As a track's road: drawn only, its arrays go; the submeshes' counts stay.
        mesh->freeArraysWhenUploaded = true;
        // From here on the surface under a kart has to be found without the drawn mesh's vertices
        // and indices.
        mesh->FreeArraysIfUploadedOnly();
    }
};

TEST_F(KartSurface, StreetMaterialAndSideComeFromTheHitTriangle) {
    MakeStreet();
    struct Case {
        float x;
        const char* material;
        const char* texture;
        KartScript::DirectionEnum side;
        bool slow;
    };
    // At x = -5 the hit has u = 0.25, which is the left side, and at x = 5 it has u = 0.75, the
    // right. Grass has no texture, so its name falls back to "Default", and it alone counts as off
    // the track.
    const Case cases[] = {{-5, "Road_Material", "Asphalt", KartScript::DirectionEnum::LEFT, false},
                          {5, "Grass_Material", "Default", KartScript::DirectionEnum::RIGHT, true}};
    KartScript* k = MakeKart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        k->transform().SetPosition({c.x, 0.02f, 0});
        Settle();
        EXPECT_EQ(k->pCurrentStreetMaterial, c.material);
        EXPECT_EQ(k->pCurrentStreetTexture, c.texture);
        EXPECT_EQ(k->pTexturePosition, c.side);
        EXPECT_EQ(k->controller->pDrivingOffTrack, c.slow);
    }
}

TEST_F(KartSurface, PuddlesPadsAndHazardsAreKnownByName) {
    struct Case {
        const char* name;
        int layer;
        State state;
    };
    const Case cases[] = {{"PuddleWater001", Layers::Puddles, State::HITPUDDLE},
                          {"TurboPad003", Layers::Ground, State::HITTURBOPAD},
                          {"HazardOil002", Layers::Ground, State::HITHAZARD}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pads lie 10 apart and are 4 wide, so each kart stands on its own pad only.
        Vec3 at{static_cast<float>(i++) * 10, 0, 60};
        // A block of height 1 centred at -0.45 has its top at 0.05, just above the flat ground, so
        // the ray from the kart meets the pad first.
        Object* pad = Ground(c.name, at + Vec3(0, -0.45f, 0), {4, 1, 4}, "Pad_Material");
        pad->layer = c.layer;
        KartScript* k = MakeKart("Rhino", "Player", at);
        // Set to true beforehand, so that false after the frames proves the pad cleared it.
        k->controller->pDrivingOffTrack = true;
        Settle(3);
        EXPECT_EQ(k->controller->controllerState, c.state);
        EXPECT_FALSE(k->controller->pDrivingOffTrack);
    }
}

TEST_F(KartSurface, AWallTurnsTheKartAlongItAndScrapesSpeedButDoesNotGround) {
    Object* wall = engine->CreateObject("InvisibleWall");
    wall->transform().SetPosition({3, 1, 20});
    // The box reaches from z = -10 to z = 50, long enough that the kart cannot pass its end during
    // the test.
    wall->AddComponent<BoxCollider>()->SetSize({1, 2, 60});
    KartScript* k = MakeKart();
    Settle();
    // Heading 30 degrees to the right, into the wall at x = 2.5.
    k->transform().SetEulerAngles({0, 30, 0});
    Driver(k).throttle = 1;
    k->currentSpeed = 30;
    RunUntil([&] { return k->transform().Position().x > 1.5f; }, 120);
    float speedBefore = k->currentSpeed;
    RunFrames(40);
    float heading = k->transform().EulerAngles().y;
    // Angles may be read as 0 to 360, so a slight turn to the left could come out as 355.
    // DeltaAngle makes that -5.
    EXPECT_LT(std::fabs(math::DeltaAngle(0, heading)), 10.0f) << "turned along the wall";
    EXPECT_LT(k->currentSpeed, speedBefore);
    EXPECT_LT(k->transform().Position().x, 2.01f);
    // The kart has kept moving along the wall and did not simply stop against it.
    EXPECT_GT(k->transform().Position().z, 5.0f);

    // Lifted onto nothing but the wall, the kart stays ungrounded.
    ground->SetActive(false);
    k->Jump();
    RunFrames(3);
    EXPECT_FALSE(k->isGrounded);
}

TEST_F(KartSurface, KartContactsPlaySoundsAtTheirOwnPace) {
    KartScript* human = MakeKart("Rhino", "Player", {0, 0, 0});
    KartScript* ai = MakeKart("Cat", "AI", {3, 0, 0});
    Settle();
    human->pHornSoundDelay = ai->pHornSoundDelay = 100;
    // A delay below zero lets both karts play an impact at once, while the long horn delay above
    // keeps horns out of the way.
    human->pImpactSoundDelay = ai->pImpactSoundDelay = -1;
    sounds.clear();
    // The computer kart drives sideways into the human's.
    ai->transform().SetEulerAngles({0, -90, 0});
    Driver(ai).throttle = 1;
    // Both delays turn positive only after each kart has noted the contact, so the wait does not
    // depend on which one handles it first.
    ASSERT_TRUE(RunUntil([&] { return human->pImpactSoundDelay > 0 && ai->pImpactSoundDelay > 0; }, 120));
    EXPECT_LE(human->pImpactSoundDelay, 0.1f);
    // The computer's kart waits at least 0.4 before its next impact sound, while the human's waits
    // 0.1 at most.
    EXPECT_GE(ai->pImpactSoundDelay, 0.4f);
    EXPECT_LE(ai->pImpactSoundDelay, 10.5f);
    int collisions = 0;
    // rfind with position 0 matches only at the start of the name, so any variant with this prefix
    // counts.
    for (const KartSound& s : sounds) collisions += s.name.rfind("Effects/KartCollision", 0) == 0 ? 1 : 0;
    EXPECT_EQ(collisions, 2);
}

TEST_F(KartSurface, HazardSpinsTheModelOnceWhileTheKartSlidesOn) {
    KartScript* k = MakeKart();
    Settle();
    Driver(k).throttle = 1;
    // The kart needs some speed first, or there would be no velocity for it to slide on with.
    RunFrames(30);
    k->controller->hitHazard("HazardOil001");
    EXPECT_EQ(k->kartState, KartScript::KartState::SKID);
    EXPECT_EQ(k->controller->inputVerAxis, 0);
    Vec3 at = k->transform().Position();
    RunFrames(30);
    // Half way through the second, the model faces backwards.
    Vec3 up = k->kart->transform().Up();
    // In its rest pose the model's up axis lies along the kart, so after half a turn it points
    // against the kart's forward direction.
    EXPECT_LT(Dot(up, k->transform().Forward()), -0.9f);
    ASSERT_TRUE(RunUntil([&] { return k->kartState == KartScript::KartState::DEFAULT; }, 60));
    // The model returns to its rest rotation, which is not the same as no rotation.
    EXPECT_LT(Quat::Angle(k->kart->transform().localRotation, Quat::Euler(KartScript::RestEuler())), 0.01f);
    EXPECT_GT(Distance(k->transform().Position(), at), 0.1f) << "the kart slides on at its last velocity";
}

}  // namespace
}  // namespace wk::game::test

namespace wk::game::test {
namespace {

// The track constructor drops each kart onto the ground after the physics
// has seen it elsewhere, and Initialize then changes the body and capsule.
TEST_F(KartSurface, AKartMovedBeforeItsBodyIsRebuiltStaysOnAMeshStreet) {
    MakeStreet();
    Object* root = Loader::LoadSceneObject("Shared", "Karts/Kart_Prefab");
    root->AddComponent<Rigidbody>()->SetMass(2000);
    root->transform().SetPosition({0, 5, 0});
    // The ray makes the physics take in the kart at its first place before it is moved. Without a
    // query here, the later move would not test a body known elsewhere.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), 20, KartScript::kGroundRayMask));
    root->transform().SetPosition({-5, 0, 0});
    KartScript* k = root->AddComponent<KartScript>();
    // Initialize comes after the move, which is the order under test: the body is changed while
    // its last known place is still the old one.
    k->Initialize("Rhino", "AI", 0);
    RunFrames(30);
    // A kart that lost contact with the thin mesh would have fallen far below 0 in half a second.
    EXPECT_NEAR(k->transform().Position().y, 0, 0.05f);
    EXPECT_TRUE(k->isGrounded);
}

}  // namespace
}  // namespace wk::game::test
