// The race's half of the interface controller's dispatch table.
#include "game/data/Scripts.h"
#include "game/data/StartUpAudio.h"
#include "game/input/TouchControls.h"
#include "game/race/LevelScript.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"

namespace wk::game {

bool InterfaceScript::OnRaceButton(const std::string& aButtonName) {
    if (aButtonName == "SkipButton") {
        StopAllSoundEffects();
        if (LevelScript* level = Scripts::levelScript.get()) level->levelState = LevelScript::gameState::COUNTDOWN;
        if (InterfacePanel* hud = Scripts::interfacePanel.get()) hud->StartCoroutine(hud->InterfacePanelSequence());
        return true;
    }
    return TouchControls::FireButton(aButtonName, true);
}

}  // namespace wk::game
