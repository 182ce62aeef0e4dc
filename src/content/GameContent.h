#pragma once
// Registers the game's scenes and object templates with an engine.
#include <string>

namespace wk {
class Engine;
}

namespace wk::content {

// The folder of the data texts (assets/): next to the sources at build time.
std::string AssetsDir();
// The folder of what the build makes once from the sources (the painted
// interface atlas): "baked" in the build folder for a program still in it
// (and in the web page's data package), else "baked" beside the
// executable, else the install prefix's share/wildkart/baked.
std::string BakedDir();
// Reads a file of assets/; throws std::runtime_error naming the file.
std::string ReadAsset(const std::string& aRelativePath);

// Scenes by build index: 0 boot, 1 "Loading", 2 "Game", 3 on the tracks.
void RegisterGameContent(Engine& anEngine);

// Adds the engine services the game uses (input, ...) and registers the
// content: what the game and the harness do before loading the boot scene.
void SetUpGame(Engine& anEngine);

// Loads the boot scene and runs frames of `aFrameTime` seconds until the
// menu runs in "Game", start-up fails or `aMaxFrames` pass. Returns whether
// the menu was reached; `anError` gets the reason otherwise.
bool BootToMenu(Engine& anEngine, float aFrameTime, int aMaxFrames, std::string* anError);

}  // namespace wk::content
