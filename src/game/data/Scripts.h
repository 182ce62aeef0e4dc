#pragma once
// The live single instances through which the subsystems reach each other.
#include <memory>

#include "engine/core/Ref.h"

namespace wk::game {

class MenuScript;
class LevelScript;
class InterfaceScript;
class InputManager;
class GlobalAudio;
class MedalsBaseManager;
class PoolManager;
class InterfacePanel;
class TrackManager;

class Scripts {
public:
    static Ref<MenuScript> menuScript;
    static Ref<LevelScript> levelScript;
    static Ref<InterfaceScript> interfaceScript;
    static std::shared_ptr<InputManager> inputManager;
    static Ref<GlobalAudio> audioManager;
    static std::shared_ptr<MedalsBaseManager> medalsManager;
    static std::shared_ptr<PoolManager> poolManager;
    static Ref<InterfacePanel> interfacePanel;
    static Ref<TrackManager> trackManager;

    // Creates the input manager.
    static void Init();
    static void ResetForTests();
};

}  // namespace wk::game
