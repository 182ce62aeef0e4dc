/*
 * Connects the game to the portal library and hides the interface overlay when the leaderboard
 * closes. Awake creates the library component and wires its callbacks; the score and leaderboard
 * calls go through plinovaAPI, which is null before that.
 */
#include "game/portal/Plinova.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/data/Scripts.h"
#include "game/ui/InterfaceScript.h"

namespace wk::game {
namespace {
void HideOverlay() {
    // The interface or its panel may be absent, in which case there is nothing to hide.
    if (InterfaceScript* ui = Scripts::interfaceScript.get())
        if (ui->overlayPanel) ui->overlayPanel->SetActive(false);
}
}  // namespace

void PlinovaManager::Awake() {
    plinovaAPI = object().AddComponent<PlinovaAPI>();
    // The library keeps a plain pointer to the awards member, and the callback below captures
    // this, so the manager must outlive their use.
    plinovaAPI->RegisterService(&awards);
    plinovaAPI->onHighscoresClosed = [this] { Handle_plinovaAPIHighscoresClosedReceived(); };
    // Empty lambdas make these events callable without effect; calling an unset std::function
    // would throw.
    plinovaAPI->onLogInCompleted = plinovaAPI->onSignUpCompleted = plinovaAPI->onLogInCancelled = [] {};
    awards.onAwardGiven = awards.onAwardFailed = awards.onAwardError = [](unsigned) {};
}

void PlinovaManager::ToLeaderboards(unsigned level, const std::string& levelName) {
    plinovaAPI->ShowHighscores(level, levelName);
}

void PlinovaManager::submitScore(int aScore, unsigned aLevel, const std::string& aLevelName) {
    plinovaAPI->SaveHighscore(aScore, aLevel, aLevelName);
}

void PlinovaManager::giveSilentAward(unsigned awardId) { awards.GiveAward(awardId); }

void PlinovaManager::Handle_plinovaAPIHighscoresClosedReceived() {
    HideOverlay();
    Log::Message("PlinovaManager Handle_plinovaAPIHighscoresClosedReceived!");
}

void PlinovaManager::OnHighscoresClosed() {
    HideOverlay();
    Log::Message("PlinovaManager OnHighscoresClosedReceived!");
}

}  // namespace wk::game
