#pragma once
// The menu side of the game scene: the typed cheat phrase and the
// full-screen key.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class MenuScript : public Behaviour {
public:
    static constexpr const char* kCheatPhrase = "qpnwzkdlruvtsy";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void StartGame();

    const std::string& CheatText() const { return pCheatText; }

private:
    std::string pCheatText;
    bool pRemoved = false;
};

}  // namespace wk::game
