#pragma once
// The Jovarra portal: the hosting page tells who plays; medals become
// achievement requests to the portal, each tried at most three times.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace wk {
class WebRequest;
}

namespace wk::game {

class JovarraScript : public Behaviour {
public:
    static constexpr int kAchievements = 11;
    using RequestFactory = std::function<std::shared_ptr<WebRequest>(const std::string& anAddress)>;

    // Creates the persistent "JovarraHandler" object with the one instance.
    static void Initialize();
    // Forwards to the instance; nothing without one.
    static void SendAchievement(int anAchievementNum);
    static JovarraScript* Instance() { return pJovarraScript.get(); }
    // Where requests go (the network unless a test installs another).
    static void UseRequests(RequestFactory aFactory) { pRequests = std::move(aFactory); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Receivers the hosting page calls by name.
    void WebCall_is_development(const std::string& s);
    void WebCall_user_id(const std::string& s) { pUser_id = s; }
    void WebCall_user_token(const std::string& s) { pUser_token = s; }

    void SendAchievementScript(int n);
    bool isDevelopment() const { return pIsDevelopment; }
    int attemptsLeft(int n) const { return pStarted ? pCommAchievementsResend.at(static_cast<size_t>(n)) : 3; }

private:
    static Ref<JovarraScript> pJovarraScript;
    static RequestFactory pRequests;
    std::string pUser_id, pUser_token;
    bool pIsDevelopment = false;
    bool pStarted = false;
    std::array<std::shared_ptr<WebRequest>, kAchievements> pCommAchievements{};
    std::array<int32_t, kAchievements> pCommAchievementsResend{};
};

}  // namespace wk::game
