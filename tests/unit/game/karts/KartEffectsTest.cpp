// The kart body's effects: where they are built, when the sparks, smoke and
// exhaust emit, which wheel smoke material the street texture picks, and
// when the skid marks lay a strip.
#include "KartFixture.h"
#include "content/karts/KartEffects.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/karts/KartData.h"
#include "game/karts/Skidmarks.h"

namespace wk::game::test {
namespace {

using Direction = KartScript::DirectionEnum;

// True only when every particle system under the effect emits. One stopped system is enough for
// false, so false does not mean the effect is silent; AnyEmitting answers that. An effect without
// systems also fails the test here, because the loop would otherwise have nothing to check.
bool Emitting(Object* anEffect) {
    auto systems = anEffect->GetComponentsInChildren<ParticleSystem>(true);
    EXPECT_FALSE(systems.empty()) << anEffect->name;
    for (ParticleSystem* ps : systems)
        if (!ps->emitting) return false;
    return !systems.empty();
}

// One emitting system is enough for true. An effect without particle systems counts as silent and,
// unlike in Emitting, is not reported as a failure.
bool AnyEmitting(Object* anEffect) {
    for (ParticleSystem* ps : anEffect->GetComponentsInChildren<ParticleSystem>(true))
        if (ps->emitting) return true;
    return false;
}

// A missing particle system and a missing material both give "", so a comparison with an expected
// name fails normally instead of following a null pointer.
std::string SmokeMaterial(Object* aSmoke) {
    auto* ps = aSmoke->GetComponentInChildren<ParticleSystem>(true);
    return ps && ps->material ? ps->material->name : "";
}

class KartEffects : public KartFixture {
protected:
    void SetUp() override {
        KartFixture::SetUp();
        // Created ahead of the kart, because the skid mark objects are expected to be children of
        // this object once the set-up is over.
        marksRoot = engine->CreateObject("KartSkidMarks");
        kart = MakeKart();
        Settle();
        // The effects depend on ground contact, so the kart first gets its frames to settle. If it
        // is still in the air, this fatal failure keeps the test body from running on a false
        // premise.
        ASSERT_TRUE(kart->isGrounded);
    }
    // A "WheelSmoke" entry for a texture of the test's own.
    void SmokeEntry(const std::string& aTexture, bool aLeft, const std::string& aLeftMaterial, bool aRight,
                    const std::string& aRightMaterial) {
        // Material names are given without their suffix: "Sand" here shows up as "Sand_Material
        // (Instance)" on the particle system.
        auto entry = DicEntry::MakeDict();
        entry->d()->Set("LeftEnabled", DicEntry::Make(aLeft));
        entry->d()->Set("LeftMaterial", DicEntry::Make(std::string(aLeftMaterial)));
        entry->d()->Set("RightEnabled", DicEntry::Make(aRight));
        entry->d()->Set("RightMaterial", DicEntry::Make(std::string(aRightMaterial)));
        (*Data::Shared)["WheelSmoke"]->d()->Set(aTexture, entry);
    }
    Object* marksRoot = nullptr;
    KartScript* kart = nullptr;
};

TEST_F(KartEffects, EffectsSitOnTheRearMarkPointsAndTheExhaustUnderTheModel) {
    ASSERT_TRUE(kart->effects);
    ASSERT_TRUE(kart->skidmarks);
    // The mark points are numbered from 1 and the effect arrays from 0, so effect 0 belongs under
    // KartSkidmark1_Dummy and effect 1 under KartSkidmark2_Dummy.
    for (int n = 1; n <= 2; ++n) {
        for (Object* effect : {kart->pDriftParticle[static_cast<size_t>(n - 1)].get(),
                               kart->pWheelSmoke[static_cast<size_t>(n - 1)].get()}) {
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->Parent()->name, "KartSkidmark" + std::to_string(n) + "_Dummy");
            EXPECT_FLOAT_EQ(effect->transform().localPosition.z, kart->pWheelRadius);
            // With a radius of zero the offset check above would also pass for an effect that was
            // never moved.
            EXPECT_GT(kart->pWheelRadius, 0);
            auto* ps = effect->GetComponentInChildren<ParticleSystem>(true);
            ASSERT_NE(ps, nullptr);
        }
    }
    // Until it smokes on some street, the wheel smoke shares the drift material.
    EXPECT_EQ(kart->pDriftParticle[0]->GetComponentInChildren<ParticleSystem>(true)->material->name,
              "KartDrift_Material");
    ASSERT_NE(kart->pExhaustEffect, nullptr);
    EXPECT_EQ(kart->pExhaustEffect->Parent(), kart->kart.get());
    // The exhaust has the same local rotation that the kart model has at rest. The angle between
    // the two quaternions is compared, since different Euler angles can describe one rotation.
    EXPECT_LT(Quat::Angle(kart->pExhaustEffect->transform().localRotation, Quat::Euler(KartScript::RestEuler())), 0.01f);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(kart->pSkidMarkObject[i], nullptr);
        EXPECT_EQ(kart->pSkidMarkObject[i]->name, kart->object().name + "Skidmark" + std::to_string(i));
        EXPECT_EQ(kart->pSkidMarkObject[i]->Parent(), marksRoot);
        EXPECT_FALSE(kart->pSkidMarkObject[i]->GetComponent<MeshRenderer>()->castShadows);
        // An index of -1 means that no strip is open, as expected of a kart that has settled
        // without drifting.
        EXPECT_EQ(kart->pSkidMarkLastIndex[i], -1);
    }
}

TEST_F(KartEffects, DriftSparksOnlyWhileDriftingOnTheGround) {
    const struct {
        float drift;
        bool grounded;
        bool sparks;
    } cases[] = {{1, true, true}, {0, true, false}, {1, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        // Set on the controller itself, because HeldInputs copies its own drift field into
        // inputDrift only when the driver updates. UpdateEffects is then called without running a
        // frame, so neither the driver nor the physics can replace the two values under test.
        Driver(kart).inputDrift = c.drift;
        kart->isGrounded = c.grounded;
        kart->UpdateEffects();
        for (const auto& sparks : kart->pDriftParticle)
            EXPECT_EQ(Emitting(sparks.get()), c.sparks) << c.drift << " " << c.grounded;
    }
}

TEST_F(KartEffects, TheExhaustSmokesOnlyWhileNearlyStopped) {
    const struct {
        float speed;
        bool smokes;
    } cases[] = {{0, true}, {1.9f, true}, {-1.9f, true}, {2, false}, {-2.5f, false}, {30, false}};
    for (const auto& c : cases) {
        kart->currentSpeed = c.speed;
        kart->UpdateEffects();
        auto systems = kart->pExhaustEffect->GetComponentsInChildren<ParticleSystem>(true);
        // Asking for two systems or more makes sure that nested ones are switched as well, not
        // just the first one found.
        ASSERT_GE(systems.size(), 2u);
        for (ParticleSystem* ps : systems) EXPECT_EQ(ps->emitting, c.smokes) << c.speed;
    }
}

TEST_F(KartEffects, WheelSmokeFollowsTheTextureEntryAndItsSide) {
    SmokeEntry("TestTexture", true, "Sand", false, "Snow");
    // The left side of the test entry is enabled with Sand, and MIDDLE uses that side too. The
    // right side names Snow but is disabled, so it gives no smoke. A texture without an entry
    // falls back to the table's Default entry, here Smoke. The kart is kept from case to case, so
    // the RIGHT case also shows that smoke already running is switched off, and the one after it
    // that it comes back.
    const struct {
        const char* texture;
        Direction side;
        const char* material;  // "" for no smoke
    } cases[] = {
        {"TestTexture", Direction::LEFT, "Sand_Material (Instance)"},
        {"TestTexture", Direction::MIDDLE, "Sand_Material (Instance)"},
        {"TestTexture", Direction::RIGHT, ""},
        {"NoSuchTexture", Direction::RIGHT, "Smoke_Material (Instance)"},
        {"Dirt_Texture", Direction::LEFT, "Dust_Material (Instance)"},
        {"Grass_Texture", Direction::LEFT, ""},
    };
    for (const auto& c : cases) {
        kart->pCurrentStreetTexture = c.texture;
        kart->pTexturePosition = c.side;
        kart->UpdateEffects();
        for (const auto& smoke : kart->pWheelSmoke) {
            if (*c.material) {
                EXPECT_TRUE(Emitting(smoke.get())) << c.texture;
                EXPECT_EQ(SmokeMaterial(smoke.get()), c.material) << c.texture;
            } else {
                // Emitting returning false would be satisfied by a single stopped system, so
                // silence is checked with AnyEmitting. The material is left unchecked, as it does
                // not matter while nothing is emitted.
                EXPECT_FALSE(AnyEmitting(smoke.get())) << c.texture;
            }
        }
    }
}

TEST_F(KartEffects, WheelSmokeStopsInTheAirAndReloadsOnlyANewMaterial) {
    kart->pCurrentStreetTexture = "Dirt_Texture";
    kart->pTexturePosition = Direction::LEFT;
    // Capturing starts after the set-up, so anything logged while the kart settled is not counted.
    LogCapture log;
    kart->UpdateEffects();
    // One load for each of the two rear wheels.
    EXPECT_EQ(log.Count("Loading new wheel smoke"), 2);
    auto first = kart->pWheelSmoke[0]->GetComponentInChildren<ParticleSystem>(true)->material;
    kart->UpdateEffects();
    EXPECT_EQ(log.Count("Loading new wheel smoke"), 2);
    // Comparing the pointers is stricter than comparing names: a second load of the same material
    // would have the same name but be another object.
    EXPECT_EQ(kart->pWheelSmoke[0]->GetComponentInChildren<ParticleSystem>(true)->material, first);

    kart->isGrounded = false;
    kart->UpdateEffects();
    for (const auto& smoke : kart->pWheelSmoke) EXPECT_FALSE(AnyEmitting(smoke.get()));

    kart->isGrounded = true;
    kart->pCurrentStreetTexture = "Snow_Texture";
    kart->UpdateEffects();
    // The count runs on from the first street: two loads for Dirt_Texture and two more for
    // Snow_Texture. The time in the air between them changed nothing but the emission.
    EXPECT_EQ(log.Count("Loading new wheel smoke"), 4);
    EXPECT_EQ(SmokeMaterial(kart->pWheelSmoke[1].get()), "Snow_Material (Instance)");
}

TEST_F(KartEffects, ATableWithoutTheDefaultEntryIsAnErrorNamingTheKey) {
    // Replaces the whole table with an empty one, so both the lookup of "Anything" and the
    // fallback to Default find nothing.
    Data::Shared->Set("WheelSmoke", DicEntry::MakeDict());
    kart->pCurrentStreetTexture = "Anything";
    try {
        kart->UpdateEffects();
        // FAIL is reached only if UpdateEffects returns normally. An exception of another type is
        // not caught below and fails the test as well.
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("WheelSmoke/Default"), std::string::npos) << e.what();
    }
}

TEST_F(KartEffects, EveryWheelSmokeMaterialTheSharedTextNamesExists) {
    const Dict& table = *SharedEntry({"WheelSmoke"}).d();
    ASSERT_TRUE(table.Contains("Default"));
    int checked = 0;
    // Both sides of an entry are checked without looking at their enabled flags, so a disabled
    // side must name an existing material too.
    for (const auto& [texture, entry] : table)
        for (const char* side : {"LeftMaterial", "RightMaterial"}) {
            // The table holds the bare name: "Smoke" becomes the path "WheelSmoke/Smoke_Material".
            std::string path = "WheelSmoke/" + (*entry->d())[side]->s() + "_Material";
            auto m = Loader::Load<Material>(Loader::LoadMaterial("Shared", path));
            ASSERT_NE(m, nullptr) << texture << ": " << path;
            EXPECT_EQ(m->name, (*entry->d())[side]->s() + "_Material");
            ++checked;
        }
    // The Default entry alone accounts for two checks, one for each side.
    EXPECT_GE(checked, 2);
}

// The game skips an effect whose template is missing, so a misspelt
// registration would only show as a missing effect.
TEST_F(KartEffects, EveryEffectTheKartsLoadIsRegistered) {
    for (const char* path : {"Effects/KartDrift_PS", "Effects/KartWheelSmoke_PS", "Effects/ExhaustDefault_PS",
                             "Effects/ExhaustNitro_PS", "Effects/ExhaustTank_PS", "Effects/PuddleSplash_PS",
                             "Effects/ImpactSparks_PS", "Effects/SmallImpactSparks_PS"}) {
        Object* effect = Loader::LoadSceneObject("Shared", path);
        ASSERT_NE(effect, nullptr) << path;
        auto* ps = effect->GetComponentInChildren<ParticleSystem>(true);
        ASSERT_NE(ps, nullptr) << path;
        EXPECT_NE(ps->material, nullptr) << path;
    }
    // The turbo overlay's texture scroll works on the root's renderer.
    Object* turbo = Loader::LoadSceneObject("Shared", "Effects/TurboFX_Prefab");
    ASSERT_NE(turbo, nullptr);
    EXPECT_NE(turbo->GetComponent<MeshRenderer>(), nullptr);
    for (const char* path : {"Effects/KartDrift_Material", "Effects/Skidmarks_Material", "Misc/TrailMaterial"})
        EXPECT_NE(Loader::Load<Material>(Loader::LoadMaterial("Shared", path)), nullptr) << path;
}

TEST_F(KartEffects, ImpactSparksBurstOnceWhereTheyArePut) {
    Object* sparks = Loader::LoadSceneObject("Shared", "Effects/ImpactSparks_PS");
    ASSERT_NE(sparks, nullptr);
    // The position is set before the first frame runs, so the burst has to appear at the new place
    // and not where the object was loaded.
    sparks->transform().SetPosition({5, 1, 5});
    RunFrames(1);
    auto* ps = sparks->GetComponentInChildren<ParticleSystem>(true);
    EXPECT_GT(ps->particleCount(), 10);
    // Particles are present while emission is already over, which is what tells a single burst
    // from a steady stream.
    EXPECT_FALSE(ps->emitting);
    EXPECT_LT(Distance(ps->particles()[0].position, {5, 1, 5}), 1);
    RunFrames(60);
    // A second later the particles have expired and none have replaced them.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(KartEffects, SkidMarksLayAStripWhileDriftingOnTheGroundAndEndItOtherwise) {
    Driver(kart).throttle = 2;
    Driver(kart).steer = 0.5f;
    Driver(kart).drift = 1;
    RunFrames(30);
    ASSERT_GT(kart->currentSpeed, 5);
    for (size_t i = 0; i < 4; ++i) {
        // The index grows by one with each mark, so 20 or more after 30 frames means that a mark
        // was laid in most of them.
        EXPECT_GE(kart->pSkidMarkLastIndex[i], 20) << i;
        const Skidmarks& marks = *kart->pSkidMarkScript[i];
        // Mark indices keep growing while the array is reused as a ring, so an index must be
        // reduced by maxMarks before it is used as a slot. With 64 slots, mark 70 is in slot 6.
        const markSection& last = marks.skidmarks[static_cast<size_t>(kart->pSkidMarkLastIndex[i] % marks.maxMarks)];
        // A section refers to the one before it by running index, not by slot.
        EXPECT_EQ(last.lastIndex, kart->pSkidMarkLastIndex[i] - 1);
        EXPECT_EQ(last.groundType, 0);
        // The intensity is a hundredth of the speed, at most 0.7: speed 30 gives 0.3, and the
        // limit is reached at 70. The tolerance of 0.02 allows for a speed difference of 2.
        EXPECT_NEAR(last.intensity, std::min(0.7f, kart->currentSpeed * 0.01f), 0.02f);
        EXPECT_FALSE(kart->pSkidMarkObject[i]->GetComponent<MeshRenderer>()->mesh->vertices.empty());
    }

    // Rising above the last ground point ends the strip.
    kart->pRayPosition = kart->transform().Position() - Vec3{0, 0.2f, 0};
    // Called directly so that it works on the ray position set by hand just above.
    kart->UpdateSkidMarks();
    for (int last : kart->pSkidMarkLastIndex) EXPECT_EQ(last, -1);

    // The next mark starts a new strip; releasing drift ends it again.
    kart->pRayPosition = kart->transform().Position();
    // Read before the update, because the counter's current value is the index the next mark will
    // get.
    int next = kart->pSkidMarkScript[0]->numMarks;
    kart->UpdateSkidMarks();
    EXPECT_EQ(kart->pSkidMarkLastIndex[0], next);
    // No predecessor: the new mark is not joined to the strip that ended before it.
    EXPECT_EQ(kart->pSkidMarkScript[0]->skidmarks[static_cast<size_t>(next % 64)].lastIndex, -1);
    Driver(kart).drift = 0;
    // The released drift reaches the controller only through the driver's update, so a whole frame
    // is needed here.
    RunFrames(1);
    for (int last : kart->pSkidMarkLastIndex) EXPECT_EQ(last, -1);
}

}  // namespace
}  // namespace wk::game::test
