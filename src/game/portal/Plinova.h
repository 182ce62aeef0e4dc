#pragma once
// The Plinova portal: leaderboards, score submission and silent awards
// through the portal's client library on the persistent "PlinovaAPI" object.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace wk::game {

// The silent-awards service of the portal library.
class PlinovaAwards {
public:
    void GiveAward(unsigned anAwardId) { given.push_back(anAwardId); }
    std::function<void(unsigned)> onAwardGiven, onAwardFailed, onAwardError;
    std::vector<unsigned> given;
};

// The portal library as the game uses it; outside the portal's page it keeps
// what it was asked to show or save.
class PlinovaAPI : public Behaviour {
public:
    void RegisterService(PlinovaAwards* aService) { awards = aService; }
    void ShowHighscores(unsigned aLevel, const std::string& aLevelName) { shownLeaderboards.push_back(aLevelName); }
    void SaveHighscore(int aScore, unsigned aLevel, const std::string& aLevelName) { savedScores.push_back(aScore); }
    std::function<void()> onHighscoresClosed, onLogInCompleted, onSignUpCompleted, onLogInCancelled;
    PlinovaAwards* awards = nullptr;
    std::vector<std::string> shownLeaderboards;
    std::vector<int> savedScores;
};

class PlinovaManager : public Behaviour {
public:
    PlinovaAPI* plinovaAPI = nullptr;
    PlinovaAwards awards;

    void Awake() override;
    void ToLeaderboards(unsigned level, const std::string& levelName);
    void submitScore(int aScore, unsigned aLevel, const std::string& aLevelName);
    void giveSilentAward(unsigned awardId);
    void OnHighscoresClosed();

private:
    void Handle_plinovaAPIHighscoresClosedReceived();
};

}  // namespace wk::game
