#pragma once
// A race in RACE on a flat test ground: the game's data texts, a level, a
// 400 x 400 box of ground on layer 12 whose top is at y = 0, and karts
// built from the kart template with a driver that holds set inputs. A
// circular track path of radius 100 is added on request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineShape.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Loader.h"
#include "game/data/Scripts.h"
#include "game/karts/KartController.h"
#include "game/karts/KartLinks.h"
#include "game/karts/KartScript.h"
#include "game/karts/KartSounds.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"
#include "support/GameFixture.h"

namespace wk::game::test {

// Holds the inputs a test sets, as a driver refills them every frame.
class HeldInputs : public KartController {
public:
    float steer = 0, throttle = 0, drift = 0;
    int driverUpdates = 0;
    void UpdateSpecific() override {
        ++driverUpdates;
        inputHorAxis = steer;
        inputVerAxis = throttle;
        inputDrift = drift;
    }
};

class KartFixture : public wk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Data::Init(content::ReadAsset("Globals.txt"), content::ReadAsset("SharedData.txt"));
        TrackData::ResetForTests();
        KartLinks::ResetForTests();
        for (const char* name : {"KartPlayer", "KartAI"})
            KartController::RegisterDriverClass(name, [](Object& o) { return o.AddComponent<HeldInputs>(); });
        KartSounds::sink = [this](const KartSound& s) { sounds.push_back(s); };

        Data::track = "TestTrack";
        Dict& shared = *Data::Shared;
        if (!shared.Contains("Tracks")) shared.Set("Tracks", DicEntry::MakeDict());
        auto track = DicEntry::MakeDict();
        auto slow = DicEntry::MakeList();
        slow->l()->push_back(DicEntry::Make("Grass"));
        track->d()->Set("SlowMaterials", slow);
        shared["Tracks"]->d()->Set("TestTrack", track);

        Data::scene = "Level";
        level = engine->CreateObject("Level")->AddComponent<LevelScript>();
        engine->FlushPending();
        level->levelLoaded = true;
        level->levelState = LevelScript::gameState::RACE;
        engine->CreateObject("KartAlignHelpers");
        ground = Ground("Road", {0, -0.5f, 0}, {400, 1, 400}, "Road_Material");
    }

    void TearDown() override {
        KartSounds::sink = nullptr;
        KartLinks::ResetForTests();
        TrackData::ResetForTests();
        GameFixture::TearDown();
    }

    // A box on the ground layer whose renderer names the street material.
    Object* Ground(const std::string& aName, const Vec3& aCenter, const Vec3& aSize, const std::string& aMaterial) {
        Object* o = engine->CreateObject(aName);
        o->layer = Layers::Ground;
        o->transform().SetPosition(aCenter);
        o->AddComponent<BoxCollider>()->SetSize(aSize);
        MeshBuilder b;
        b.Box({0, 0, 0}, aSize, Color::White());
        auto material = std::make_shared<Material>("Lit");
        material->name = aMaterial;
        o->AddComponent<MeshRenderer>(b.Build(aName), material);
        return o;
    }

    // A kart from the template at `aPosition`, facing +z, with a rigid body
    // of mass 2000 and initialised, as the track constructor builds it.
    KartScript* MakeKart(const std::string& aDriver = "Rhino", const std::string& aController = "Player",
                         const Vec3& aPosition = {0, 0, 0}) {
        Object* root = Loader::LoadSceneObject("Shared", "Karts/Kart_Prefab");
        EXPECT_NE(root, nullptr);
        root->transform().SetPosition(aPosition);
        root->AddComponent<Rigidbody>()->SetMass(2000);
        KartScript* body = root->AddComponent<KartScript>();
        body->Initialize(aDriver, aController, 0);
        body->controller->ResetRaceData();
        return body;
    }
    static HeldInputs& Driver(KartScript* aKart) { return static_cast<HeldInputs&>(*aKart->controller); }

    // Streams a real track in and lets the level's loading check build the
    // race on it, as in the game: eight karts in grid order, then RACE.
    void LoadTrackRace(const std::string& aTrack) {
        engine->Destroy(ground);
        ground = nullptr;
        Data::track = aTrack;
        level->levelLoaded = false;
        level->levelState = LevelScript::gameState::INTRO;
        for (int frame = 0; frame < 600 && !level->levelLoaded; ++frame) RunFrames(1);
        ASSERT_TRUE(level->levelLoaded);
        for (const Ref<KartScript>& k : TrackData::kartList) k->controller->ResetRaceData();
        level->levelState = LevelScript::gameState::RACE;
    }

    // Lets a kart come to rest on the ground.
    void Settle(int aFrames = 20) { RunFrames(aFrames); }

    // A closed circular path of radius 100 around the origin at height y.
    void MakeCirclePath(float aHeight = 0) {
        Object* o = engine->CreateObject("TestTrackPath_Prefab");
        auto* shape = o->AddComponent<SplineShape>();
        std::vector<Vec3> points;
        for (int i = 0; i < 32; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / 32;
            points.push_back({100 * std::sin(a), aHeight, 100 * std::cos(a)});
        }
        shape->curves.emplace_back(points);
        TrackData::trackPath = shape;
        TrackData::trackLength = shape->CurveLength();
    }

    int SoundCount(const std::string& aName) const {
        int n = 0;
        for (const KartSound& s : sounds) n += s.name == aName ? 1 : 0;
        return n;
    }

    LevelScript* level = nullptr;
    Object* ground = nullptr;
    std::vector<KartSound> sounds;
};

}  // namespace wk::game::test
