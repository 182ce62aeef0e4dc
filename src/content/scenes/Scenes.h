#pragma once
namespace wk {
class Engine;
}

namespace wk::content {

void BuildBootScene(Engine& anEngine);
void BuildLoadingScene(Engine& anEngine);
void BuildGameScene(Engine& anEngine);
// The track scenes, from build index `aFirstIndex` on.
void RegisterTrackScenes(Engine& anEngine, int aFirstIndex);

}  // namespace wk::content
