/*
 * Takes an engine from bare to a running menu. SetUpGame adds the services that are absent, loads
 * the interface, registers scenes and templates, then ties the human driver's race endings to the
 * current level. BootToMenu comes after it, because it loads the "Boot" scene by the name
 * registered here, and then steps frames while watching for a start-up error or the menu. Text
 * assets pass through ReadAsset, whose exceptions leave SetUpGame uncaught.
 */
#include "content/GameContent.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "content/cameras/CameraTemplates.h"
#include "content/characters/Characters.h"
#include "content/input/InputAxes.h"
#include "content/items/ItemTemplates.h"
#include "content/karts/KartEffects.h"
#include "content/karts/KartTemplates.h"
#include "content/StartupClock.h"
#include "content/scenes/Scenes.h"
#include "content/ui/InterfaceSetup.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/data/MenuScript.h"
#include "game/data/Scripts.h"
#include "game/karts/KartAI.h"
#include "game/karts/KartPlayer.h"
#include "game/race/LevelScript.h"
#include "game/data/StartUpCode.h"

namespace wk::content {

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
    // The last argument is the build index. The tracks start at 3, right after these three, so
    // another fixed scene here would have to move that number too.
    scenes.Register("Boot", BuildBootScene, 0);
    scenes.Register("Loading", BuildLoadingScene, 1);
    scenes.Register("Game", BuildGameScene, 2);
    RegisterTrackScenes(anEngine, 3);
    RegisterSoundBank(anEngine);
    RegisterKartTemplates(anEngine);
    RegisterKartEffects(anEngine);
    RegisterCameraTemplates(anEngine);
    RegisterCharacters(anEngine);
    RegisterItemTemplates(anEngine);
}

namespace {

// The drivers by class name; the human driver reports the end of its race
// to the race level.
void ConnectDrivers() {
    using game::KartPlayer;
    using game::LevelScript;
    // Turns a LevelScript method into a callback taking the player. The level is looked up when
    // the callback runs, not when it is made, so one registration serves each later level, and a
    // race end without a level does nothing.
    auto level = [](void (LevelScript::*anEnd)(int)) {
        return [anEnd](int aPlayer) {
            if (LevelScript* l = game::Scripts::levelScript.get()) (l->*anEnd)(aPlayer);
        };
    };
    game::RegisterKartPlayer();
    game::RegisterKartAI();
    KartPlayer::finishRace = level(&LevelScript::FinishRace);
    KartPlayer::failRace = level(&LevelScript::FailRace);
    KartPlayer::finishRaceSplitScreen = level(&LevelScript::FinishRaceSplitScreen);
    KartPlayer::failRaceSplitScreen = level(&LevelScript::FailRaceSplitScreen);
}

}  // namespace

void SetUpGame(Engine& anEngine) {
    // A service that is already present is kept, so a caller can install its own beforehand; the
    // axes file is then not read at all.
    if (!anEngine.Get<Input>()) {
        Input& input = anEngine.AddService<Input>();
        LoadInputAxes(input, ReadAsset("InputAxes.txt"), AssetsDir() + "/InputAxes.txt");
    }
    if (!anEngine.Get<Physics>()) anEngine.AddService<Physics>(anEngine);
    StartupStep("input and physics");
    if (!anEngine.Get<AudioSystem>()) AudioSystem::Install(anEngine, AudioOutput::Auto);
    StartupStep("audio device");
    // Throws before any scene or template is registered.
    if (!SetUpInterface(anEngine)) throw std::runtime_error("The interface texts could not be read (see the log above)");
    RegisterGameContent(anEngine);
    ConnectDrivers();
    StartupStep("content registered");
}

bool BootToMenu(Engine& anEngine, float aFrameTime, int aMaxFrames, std::string* anError) {
    anEngine.scenes().LoadImmediately("Boot", false);
    for (int frame = 0; frame < aMaxFrames; ++frame) {
        anEngine.RunFrame(aFrameTime);
        // Checked before the menu test, so an error wins even if the menu appears in the same
        // frame. On success `anError` is left untouched, and it may be null.
        const std::string& failure = game::StartUpCode::StartUpError();
        if (!failure.empty()) {
            if (anError) *anError = failure;
            return false;
        }
        // Both are required: an active "Game" scene without a MenuScript object keeps the loop
        // running.
        if (anEngine.scenes().ActiveScene() == "Game" && anEngine.FindObjectOfType<game::MenuScript>()) return true;
        if (anEngine.QuitRequested()) break;
    }
    if (anError) *anError = "the menu was not reached after " + std::to_string(aMaxFrames) + " frames";
    return false;
}

}  // namespace wk::content
