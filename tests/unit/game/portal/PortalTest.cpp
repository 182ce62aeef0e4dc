// The Jovarra achievement requests and the interstitial pacing.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "game/portal/InterstitialAdsScript.h"
#include "game/portal/Jovarra.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

// Checks how achievement reports turn into web requests and how interstitials are spaced, without
// touching the network. The request factory set in SetUp records each address and returns an
// already finished request made from `reply` and `failure`. Both are read at the moment of
// sending, so a test sets them before it calls SendAchievement. The script instance and the ad
// pacing are reached through static calls, which is why TearDown undoes both.
class Portal : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToMenu());
        JovarraScript::UseRequests([this](const std::string& address) {
            addresses.push_back(address);
            return WebRequest::Finished(address, reply, failure);
        });
        JovarraScript::Initialize();
        RunFrames(1);
        jovarra = JovarraScript::Instance();
        ASSERT_NE(jovarra, nullptr);
        jovarra->WebCall_user_id("42");
        // The space, the ampersand and the equals sign are there on purpose: they show whether the
        // token is escaped when it goes into the address.
        jovarra->WebCall_user_token("tok en&x=1");
    }
    void TearDown() override {
        JovarraScript::UseRequests(nullptr);
        InterstitialAdsScript::ResetForTests();
        GameFixture::TearDown();
    }
    JovarraScript* jovarra = nullptr;
    std::vector<std::string> addresses;
    std::string reply, failure;
};

TEST_F(Portal, AnAchievementIsSentAtMostThreeTimes) {
    failure = "could not connect";
    LogCapture log;
    // Five reports of one achievement give three requests. The limit belongs to the achievement
    // number and not to the report, so once attemptsLeft reaches 0 further reports send nothing.
    for (int i = 0; i < 5; ++i) {
        JovarraScript::SendAchievement(4);
        RunFrames(1);
    }
    EXPECT_EQ(addresses.size(), 3u);
    EXPECT_EQ(jovarra->attemptsLeft(4), 0);
    EXPECT_TRUE(log.Contains("JovarraScript::Error in sending achievement: could not connect"));
    ASSERT_FALSE(addresses.empty());
    EXPECT_NE(addresses[0].find("/lechuck/server/stat/unlock_achievement_4/put/?api_key="), std::string::npos);
    // "tok en&x=1" becomes tok%20en%26x%3D1, which keeps it a single parameter value.
    EXPECT_NE(addresses[0].find("&user_token=tok%20en%26x%3D1&user_id=42&value=1"), std::string::npos)
        << "page values cannot add query parameters: " << addresses[0];
}

TEST_F(Portal, RepliesAreCheckedAndOnlyASuccessStopsTheRetries) {
    struct Case {
        const char* body;
        const char* warning;  // "" for none
        size_t requests;      // in all, after one report
    };
    // One report is enough to use up all three attempts, since anything but a true success is
    // retried without being asked again. A plain false is a valid answer, so it is retried without
    // a warning.
    const Case cases[] = {
        {R"({"status":{"success":true}})", "", 1},
        {R"({"status":{"success":false}})", "", 3},
        {R"({"status":{}})", "JovarraScript::Error No JSON dictionary within status!", 3},
        {R"({"other":1})", "JovarraScript::Error No status key found!", 3},
        {R"({"status":{"done":1}})", "JovarraScript::Error No success key found!", 3},
        {"not json", "JovarraScript::Error No JSON dictionary!", 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        reply = c.body;
        addresses.clear();
        LogCapture log;
        // Attempts are counted per achievement, so each case takes a new number; a reused one
        // would start with its attempts already spent.
        JovarraScript::SendAchievement(n);
        RunFrames(5);
        EXPECT_EQ(addresses.size(), c.requests);
        if (*c.warning) EXPECT_TRUE(log.Contains(c.warning));
        else EXPECT_EQ(log.Count("JovarraScript::Error"), 0);
        ++n;
    }
}

TEST_F(Portal, TheDevelopmentKeyFollowsThePage) {
    const std::pair<const char*, bool> cases[] = {{"True", true}, {"TRUE", true}, {"1", true}, {"yes", false}, {"0", false}};
    for (const auto& [text, development] : cases) {
        // Goes by method name with a string argument, the way a page would call it, so the text
        // has to be parsed: "true" in either spelling here and "1" count as yes.
        jovarra->object().SendMessage("WebCall_is_development", std::string(text));
        EXPECT_EQ(jovarra->isDevelopment(), development) << text;
    }
    // The last case above, "0", left development off, so this request must carry the production
    // key. Reordering the cases could change the key expected here.
    JovarraScript::SendAchievement(1);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_NE(addresses[0].find("api_key=8d8bf136d6bd0fe823ad83e5367f7d95"), std::string::npos) << "production key";
}

TEST_F(Portal, MissingCredentialsAreLoggedAndCountAsAnAttempt) {
    // An empty id counts as missing. Nothing is sent, yet one of the three attempts is used, which
    // leaves 2.
    jovarra->WebCall_user_id("");
    LogCapture log;
    JovarraScript::SendAchievement(2);
    EXPECT_TRUE(log.Contains("No user_id set!"));
    EXPECT_TRUE(addresses.empty());
    EXPECT_EQ(jovarra->attemptsLeft(2), 2);
}

TEST_F(Portal, InterstitialsArePacedThirtySecondsApart) {
    InterstitialAdsScript::ResetForTests();
    InterstitialAdsScript::StartUp();
    LogCapture log;
    InterstitialAdsScript::ShowInterstitial("MissionCompleted");
    RunFrames(600);  // 10 s
    InterstitialAdsScript::ShowInterstitial("StartUp");
    EXPECT_EQ(log.Count("Interstitial requested at"), 1);
    EXPECT_TRUE(log.Contains("Interstitial blocked at StartUp"));
    // The second argument forces the request through although only 10 s have passed since the
    // first one.
    InterstitialAdsScript::ShowInterstitial("StartUp", true);
    RunFrames(1500);  // 25 s after the forced one
    // This comes 35 s after the first request but 25 s after the forced one. It is blocked, so the
    // count stays at 2, because the interval runs from the latest request, forced or not.
    InterstitialAdsScript::ShowInterstitial("MissionCompleted");
    EXPECT_EQ(log.Count("Interstitial requested at"), 2) << "the forced request restarted the interval";
    EXPECT_TRUE(InterstitialAdsScript::IsInterstitialCached("MissionCompleted")) << "re-cached after it was dismissed";
}

}  // namespace
}  // namespace wk::game
