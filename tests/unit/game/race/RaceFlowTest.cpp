// The whole way into a race as the game takes it: boot, menu, loading, the
// track built by the level, the intro fly-by, the countdown of the head-up
// display and the start, then the player's kart on the arrow keys.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraManager.h"
#include "game/data/MenuScript.h"
#include "game/karts/KartController.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"
#include "support/GameFixture.h"

namespace wk::test {
namespace {

using game::LevelScript;

class RaceFlow : public GameFixture {};

TEST_F(RaceFlow, FromTheMenuARaceStartsByItselfAndTheArrowKeysDriveThePlayer) {
    std::string error;
    ASSERT_TRUE(BootToMenu(&error)) << error;
    auto* menu = engine->FindObjectOfType<game::MenuScript>();
    ASSERT_NE(menu, nullptr);
    menu->StartGame();

    auto level = [] { return game::Scripts::levelScript.get(); };
    ASSERT_TRUE(RunUntil([&] { return level() && level()->levelLoaded; }, 60 * 20));
    EXPECT_EQ(level()->levelState, LevelScript::gameState::INTRO);
    ASSERT_EQ(game::TrackData::kartList.size(), 8u);
    ASSERT_EQ(game::CameraManager::cameraList.size(), 1u);
    EXPECT_TRUE(game::Scripts::interfacePanel) << "the head-up display is up";

    ASSERT_TRUE(RunUntil([&] { return level()->levelState == LevelScript::gameState::COUNTDOWN; }, 60 * 20))
        << "the intro fly-by ends by itself";
    ASSERT_TRUE(RunUntil([&] { return level()->levelState == LevelScript::gameState::RACE; }, 60 * 10))
        << "the countdown hands over to the race";
    Camera* view = game::CameraManager::cameraList[0]->GetComponent<Camera>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->enabled());

    game::KartScript& player = *game::TrackData::kartList.back();
    EXPECT_FALSE(player.controller->isAIController);
    const Vec3 start = player.transform().Position();
    engine->Get<Input>()->SetKey("up", true);
    RunFrames(45);
    EXPECT_GT(player.currentSpeed, 15) << "the keys reach the kart through the interface's stick";
    EXPECT_GT(Distance(player.transform().Position(), start), 8);
    engine->Get<Input>()->SetKey("up", false);
}

}  // namespace
}  // namespace wk::test
