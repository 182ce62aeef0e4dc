#include "game/portal/InterstitialAdsScript.h"

namespace wk::game {

int InterstitialAdsScript::startUps = 0;
int InterstitialAdsScript::initializations = 0;
std::string InterstitialAdsScript::lastRequest;

void InterstitialAdsScript::StartUp() { ++startUps; }
void InterstitialAdsScript::Initialize() { ++initializations; }
void InterstitialAdsScript::ShowInterstitial(const std::string& aReason) { lastRequest = aReason; }

}  // namespace wk::game
