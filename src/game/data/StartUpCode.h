#pragma once
// The boot scene's start-up object: reads the texts, restores the progress
// and opens the loading scene once the first scenes can be loaded.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class StartUpCode : public Behaviour {
public:
    std::string globalsText;
    std::string sharedText;
    std::string globalsName = "Globals.txt";
    std::string sharedName = "SharedData.txt";

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool aPaused) override;
    void OnApplicationQuit() override;
    void Initialize();

    // The message that stopped start-up ("" when it went well).
    static const std::string& StartUpError() { return pStartUpError; }
    static void ResetForTests();

private:
    static bool pRanOnce;
    static std::string pStartUpError;
    bool pInitialized = false;
    bool pFailed = false;
};

}  // namespace wk::game
