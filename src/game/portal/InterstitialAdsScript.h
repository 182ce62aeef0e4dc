#pragma once
// Interstitial advertisements: cached at the game's locations and paced so
// that at most one is asked for in 30 seconds of real time.
#include <memory>
#include <string>

#include "game/portal/AdsSdk.h"

namespace wk::game {

class InterstitialAdsScript {
public:
    static void StartUp();
    static void Initialize();
    static void CacheInterstitial(const std::string& aMenuLocation);
    static bool IsInterstitialCached(const std::string& aMenuLocation);
    static void ShowInterstitial(const std::string& aMenuLocation) { ShowInterstitial(aMenuLocation, false); }
    static void ShowInterstitial(const std::string& aMenuLocation, bool aForceInterstitial);
    static void CacheMoreApps();
    static void ShowMoreApps();
    static void Log(const std::string& aLog);
    static void ClearLog() {}

    // The provider (the offline one unless a build installs another).
    static void UseSdk(std::unique_ptr<AdsSdk> anSdk);
    static void ResetForTests();

private:
    static AdsSdk& Sdk();
    static std::unique_ptr<AdsSdk> pSdk;
    static double pTimeAdShown;
};

}  // namespace wk::game
