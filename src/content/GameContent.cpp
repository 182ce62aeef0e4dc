#include "content/GameContent.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"

#ifndef WK_ASSETS_DIR
#define WK_ASSETS_DIR "assets"
#endif

namespace wk::content {

std::string AssetsDir() { return WK_ASSETS_DIR; }

std::string ReadAsset(const std::string& aRelativePath) {
    std::string path = AssetsDir() + "/" + aRelativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void RegisterGameContent(Engine& anEngine) {
    SceneManager& scenes = anEngine.scenes();
    scenes.Register("Boot", BuildBootScene, 0);
    scenes.Register("Loading", BuildLoadingScene, 1);
    scenes.Register("Game", BuildGameScene, 2);
    RegisterTrackScenes(anEngine, 3);
}

}  // namespace wk::content
