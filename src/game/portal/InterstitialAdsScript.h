#pragma once
// Paces interstitial advertisements. Desktop builds have no advertisement
// provider, so the calls only keep their bookkeeping.
#include <string>

namespace wk::game {

class InterstitialAdsScript {
public:
    static void StartUp();
    static void Initialize();
    static void ShowInterstitial(const std::string& aReason);

    static int startUps;
    static int initializations;
    static std::string lastRequest;
};

}  // namespace wk::game
