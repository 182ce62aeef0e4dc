/*
 * Fills the two time labels once, at Start, so GameData must hold both times before the panel
 * first starts; a missing label is skipped.
 */
#include "game/ui/ResultsFailedPanel.h"

#include "engine/ui/UiLabel.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"

namespace wk::game {

void ResultsFailedPanel::Start() {
    if (UiLabel* l = targetTime.get()) l->SetText(GenericFunctionsScript::ConvertTimeToStringMSS(GameData::timeToBeat));
    if (UiLabel* l = time.get()) l->SetText(GenericFunctionsScript::ConvertTimeToStringMSS(GameData::rallyStageTime));
}

}  // namespace wk::game
