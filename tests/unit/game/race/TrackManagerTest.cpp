// The race roster and start grid, the drop onto the ground, loose scenery and
// the track's render settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "content/GameContent.h"
#include "game/karts/KartController.h"
#include "game/karts/KartScript.h"
#include "game/race/ApplyFriction.h"
#include "game/race/Characters.h"
#include "game/race/TrackData.h"
#include "game/race/LevelRenderSettings.h"
#include "game/race/TrackManager.h"
#include "support/GameFixture.h"

namespace wk::test {
namespace {

using game::Data;
using game::GameData;
using game::TrackManager;

class TrackManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The game data is read from the shipped assets before any track is loaded; the track data
        // is then emptied, since it is static and may still hold the karts of another test.
        Data::Init(content::ReadAsset("Globals.txt"), content::ReadAsset("SharedData.txt"));
        game::TrackData::ResetForTests();
    }
    void LoadTrack(const std::string& aTrack) {
        // The name is set along with the scene because the track data finds scene objects by names
        // built from Data::track.
        Data::track = aTrack;
        engine->scenes().LoadImmediately(aTrack, false);
    }
    // The kart names in grid order, found by their start positions.
    std::vector<std::string> Grid() {
        // A place without a matching kart adds nothing, so the result can be shorter than eight
        // and later names would move up. Callers therefore check the size before they index it.
        std::vector<std::string> out;
        for (int g = 1; g <= 8; ++g) {
            Vec3 start = engine->Find("StartPos00" + std::to_string(g))->transform().Position();
            for (Object* o : engine->AllActiveObjects()) {
                // The name alone is not enough: helper objects such as "KartAlignHelpers" and
                // "KartSkidMarks" start with "Kart" too. Only real karts carry a Rigidbody.
                if (o->name.rfind("Kart", 0) != 0 || !o->GetComponent<Rigidbody>()) continue;
                Vec3 p = o->transform().Position();
                // Height is left out on purpose, as a kart has been dropped from its start
                // position onto the ground by now.
                if (std::abs(p.x - start.x) < 1e-3f && std::abs(p.z - start.z) < 1e-3f) out.push_back(o->name);
            }
        }
        return out;
    }
    // Whether `part` keeps the fixed character order with every kart name in `all`.
    static bool InFixedOrder(const std::vector<std::string>& part) {
        // Each search goes on from where the last one stopped, so a name that belongs earlier is
        // not found and the answer is false. Gaps are fine: any selection in the fixed order
        // passes, and so does an empty one. The substr(4) cuts off the leading "Kart".
        const auto& all = game::kCharacters;
        auto at = all.begin();
        for (const std::string& kart : part) {
            at = std::find(at, all.end(), kart.substr(4));
            if (at == all.end()) return false;
        }
        return true;
    }
};

TEST_F(TrackManagerTest, OnePlayerStartsLastBehindSevenComputerDrivers) {
    // Who sits out depends on the random numbers. The rules on order and places have to hold for
    // each draw, so several seeds are tried.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        game::TrackData::ResetForTests();
        // Each seed gets a new engine, otherwise the karts of the previous round would still stand
        // on the same start positions and be counted by Grid. It must be made active and set up
        // before the track is loaded into it.
        engine = std::make_unique<Engine>();
        engine->MakeActive();
        content::SetUpGame(*engine);
        Random::Seed(seed);
        Data::kartPlayerOne = "Pig";
        Data::kartPlayerTwo = "Cat";  // ignored without split screen
        GameData::splitScreen = false;
        LoadTrack("FarmTrack3");
        // Capturing starts after loading, so the counts below cover the set-up alone.
        LogCapture log;
        TrackManager::SetupTrack("FarmTrack3");
        EXPECT_TRUE(log.Contains("TrackManager - Setup FarmTrack3"));
        EXPECT_EQ(log.Count("Build Player One"), 1);
        EXPECT_EQ(log.Count("Build Player Two"), 0);
        EXPECT_EQ(log.Count("Build AI Player"), 7);

        std::vector<std::string> grid = Grid();
        ASSERT_EQ(grid.size(), 8u);
        EXPECT_EQ(grid[7], "KartPig");
        // Places 1 to 7 hold the computer drivers. The player's character must not appear there a
        // second time, while the unused choice for player two may.
        std::vector<std::string> ai(grid.begin(), grid.begin() + 7);
        EXPECT_TRUE(InFixedOrder(ai));
        EXPECT_EQ(std::count(ai.begin(), ai.end(), "KartPig"), 0);
        EXPECT_NE(std::find(ai.begin(), ai.end(), "KartCat"), ai.end()) << "unless Cat sits out";
        // Each kart joined the race list in grid order with its driver.
        ASSERT_EQ(game::TrackData::kartList.size(), 8u);
        for (size_t g = 0; g < 8; ++g) {
            // Without split screen the player ID is 0 for the human as well, so only
            // isAIController tells the last kart from the others.
            const game::KartController& c = *game::TrackData::kartList[g]->controller;
            EXPECT_EQ("Kart" + c.controllerCharacter, grid[g]);
            EXPECT_EQ(c.isAIController, g < 7);
            EXPECT_EQ(c.playerID, 0);
        }
    }
}

// The second human takes a place from the computer drivers: six of them fill places 1 to 6. Unlike
// a single player, who has ID 0, the two humans get the IDs 1 and 2.
TEST_F(TrackManagerTest, SplitScreenPutsPlayerOneOnSevenAndPlayerTwoOnEight) {
    Random::Seed(9);
    Data::kartPlayerOne = "Rhino";
    Data::kartPlayerTwo = "Parrot";
    GameData::splitScreen = true;
    LoadTrack("CityTrack1");
    LogCapture log;
    TrackManager::SetupTrack("CityTrack1");
    EXPECT_EQ(log.Count("Build Player One"), 1);
    EXPECT_EQ(log.Count("Build Player Two"), 1);
    EXPECT_EQ(log.Count("Build AI Player"), 6);
    std::vector<std::string> grid = Grid();
    ASSERT_EQ(grid.size(), 8u);
    EXPECT_EQ(grid[6], "KartRhino");
    EXPECT_EQ(grid[7], "KartParrot");
    EXPECT_TRUE(InFixedOrder({grid.begin(), grid.begin() + 6}));
    ASSERT_EQ(game::TrackData::kartList.size(), 8u);
    EXPECT_EQ(game::TrackData::kartList[6]->controller->playerID, 1);
    EXPECT_EQ(game::TrackData::kartList[7]->controller->playerID, 2);
    EXPECT_FALSE(game::TrackData::kartList[7]->controller->isAIController);
}

TEST_F(TrackManagerTest, KartsStandOnTheGroundFacingAlongTheGrid) {
    Data::kartPlayerOne = "Dog";
    LoadTrack("JurassicTrack2");
    TrackManager::SetupTrack("JurassicTrack2");
    // SetupTrack also has to hand the scene's path to the track data; an empty list here would
    // mean that the step was left out.
    EXPECT_FALSE(game::TrackData::trackWaypoints.empty()) << "the path was not handed to the track data";
    Object* kart = engine->Find("KartDog");
    // The only player starts from the eighth place, so this is the position KartDog was built at.
    Object* start = engine->Find("StartPos008");
    ASSERT_NE(kart, nullptr);
    EXPECT_EQ(kart->Parent(), nullptr);
    // The drop lowers the kart below its start marker. The rotation is compared with a small
    // allowance instead of exactly.
    EXPECT_LT(kart->transform().Position().y, start->transform().Position().y);
    EXPECT_LT(Quat::Angle(kart->transform().Rotation(), start->transform().Rotation()), 0.1f);
    EXPECT_FLOAT_EQ(kart->GetComponent<Rigidbody>()->mass(), 2000);
}

TEST_F(TrackManagerTest, GroundRayReachesFiftyUnitsOnTheGroundLayerOnly) {
    Object* ground = engine->CreateObject("Ground");
    ground->layer = Layers::Ground;
    // The box is 1 high and centred at y = -0.5, so its top, where the karts should land, is at y
    // = 0.
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    ground->transform().SetPosition({0, -0.5f, 0});
    Object* other = engine->CreateObject("Roof");  // not drivable: passed through
    other->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    other->transform().SetPosition({0, 20, 0});
    struct Case {
        float height;
        // The ray is 50 long: from 49.5 it still reaches the ground, and from 55 it does not, so
        // the kart keeps its height. The start at 45 lies above the roof at 20 and must still end
        // at 0, not on the roof.
        float expected;
    } cases[] = {{10, 0}, {45, 0}, {49.5f, 0}, {55, 55}, {80, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Object* kart = engine->CreateObject("Kart");
        kart->transform().SetPosition({3, c.height, 4});
        // Only the height may change; x and z are checked afterwards because the place on the grid
        // depends on them.
        TrackManager::DropOnGround(*kart);
        EXPECT_NEAR(kart->transform().Position().y, c.expected, 1e-3f);
        EXPECT_FLOAT_EQ(kart->transform().Position().x, 3);
        EXPECT_FLOAT_EQ(kart->transform().Position().z, 4);
    }
}

TEST_F(TrackManagerTest, MissingKartTemplateIsReportedAndTheRestIsBuilt) {
    Data::kartPlayerOne = "Pig";
    Data::track = "WesternTrack1";
    // A template that builds nothing stands for a missing one.
    engine->resources().RegisterTemplate("BundleAssets/Shared/Prefabs/Karts/Kart_Prefab", [](Engine&) { return nullptr; });
    engine->scenes().LoadImmediately("WesternTrack1", false);
    LogCapture log;
    TrackManager::SetupTrack("WesternTrack1");
    // One message for each of the eight places: a failed kart does not end the loop over the grid.
    EXPECT_EQ(log.Count("no kart template Karts/Kart_Prefab"), 8);
    // Loose scenery still gets its physics.
    int loose = 0;
    for (Transform* c : engine->Find("WesternTrack1_Prefab")->transform().Children()) {
        Object& o = c->object();
        // Loose scenery is recognised by "Dynamic" in its name among the direct children of the
        // track object. The counter guards the checks below, which would pass unnoticed if no name
        // matched.
        if (o.name.find("Dynamic") == std::string::npos) continue;
        ++loose;
        ASSERT_NE(o.GetComponent<BoxCollider>(), nullptr);
        ASSERT_NE(o.GetComponent<game::ApplyFriction>(), nullptr);
        auto* body = o.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->mass(), 10);
        EXPECT_FLOAT_EQ(body->angularDrag(), 10);
        EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    }
    EXPECT_GT(loose, 0);
}

TEST_F(TrackManagerTest, LevelRenderSettingsApplyTheTrackLookAndLeave) {
    Object* sun = engine->CreateObject("SunLight");
    auto* light = sun->AddComponent<Light>();
    Object* holder = engine->CreateObject("Look");
    // The component applies its values when it starts, which happens in FlushPending and not here.
    // The fields can therefore still be filled in after it has been added.
    auto* look = holder->AddComponent<game::LevelRenderSettings>();
    look->sunColor = {250, 200, 100, 255};
    look->ambientColor = {10, 20, 30, 255};
    look->fogColor = {200, 100, 50, 255};
    look->fogDensity = 0.004f;
    LogCapture log;
    engine->FlushPending();
    EXPECT_TRUE(log.Contains("Set Render Settings"));
    RenderSettings& s = RenderSettings::Get(*engine);
    EXPECT_EQ(s.ambientLight, Color::Bytes(10, 20, 30));
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogColor, Color::Bytes(200, 100, 50));
    EXPECT_FLOAT_EQ(s.fogDensity, 0.004f);
    EXPECT_EQ(light->color, Color::Bytes(250, 200, 100));
    // Once applied, the component removes itself and its holder object stays. The values now live
    // in the engine's render settings and in the light.
    EXPECT_EQ(holder->GetComponent<game::LevelRenderSettings>(), nullptr);
}

}  // namespace
}  // namespace wk::test
