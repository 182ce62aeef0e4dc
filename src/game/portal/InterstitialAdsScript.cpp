/*
 * Routes advertisement calls to one replaceable provider and limits how often an interstitial is
 * requested. StartUp installs the event handlers and then fills the cache for three locations;
 * from then on each dismissal refills what was used. The provider and the time of the last request
 * are static, so all callers share one pacing window.
 */
#include "game/portal/InterstitialAdsScript.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace wk::game {

std::unique_ptr<AdsSdk> InterstitialAdsScript::pSdk;
// At -30 the first request passes as soon as the clock is above zero: at 0.5 seconds the
// difference is 30.5.
double InterstitialAdsScript::pTimeAdShown = -30;

AdsSdk& InterstitialAdsScript::Sdk() {
    // Created on first use, so no caller has to install a provider beforehand.
    if (!pSdk) pSdk = std::make_unique<OfflineAdsSdk>();
    return *pSdk;
}

// Call this before StartUp, because the handlers are set on the provider that is current at that
// moment.
void InterstitialAdsScript::UseSdk(std::unique_ptr<AdsSdk> anSdk) { pSdk = std::move(anSdk); }

void InterstitialAdsScript::ResetForTests() {
    pSdk.reset();
    pTimeAdShown = -30;
}

void InterstitialAdsScript::Log(const std::string& aLog) { wk::Log::Message(aLog); }

void InterstitialAdsScript::StartUp() {
    AdsSdk& sdk = Sdk();
    // Both handlers are in place before Initialize, so events raised during the first caching are
    // not missed.
    sdk.SetInterstitialHandler([](AdEvent anEvent, const std::string& aLocation) {
        Log("Interstitial " + std::string(AdEventName(anEvent)) + " at " + aLocation);
        // A dismissed advertisement is replaced at its own location; "None" names no location to
        // refill.
        if (anEvent == AdEvent::Dismissed && aLocation != "None") CacheInterstitial(aLocation);
    });
    sdk.SetMoreAppsHandler([](AdEvent anEvent, const std::string& aLocation) {
        Log("More apps " + std::string(AdEventName(anEvent)) + " at " + aLocation);
        if (anEvent == AdEvent::Dismissed) CacheMoreApps();
    });
    Initialize();
}

void InterstitialAdsScript::Initialize() {
    Sdk().Initialize();
    for (const char* location : {"StartUp", "StartFromDock", "MissionCompleted"}) CacheInterstitial(location);
}

void InterstitialAdsScript::CacheInterstitial(const std::string& aMenuLocation) {
    if (!IsInterstitialCached(aMenuLocation)) Sdk().CacheInterstitial(aMenuLocation);
}

bool InterstitialAdsScript::IsInterstitialCached(const std::string& aMenuLocation) {
    return Sdk().IsInterstitialCached(aMenuLocation);
}

void InterstitialAdsScript::ShowInterstitial(const std::string& aMenuLocation, bool aForceInterstitial) {
    const double now = Time::realtimeSinceStartup();
    // After a request at 100 seconds, one at 130 is still blocked (30 <= 30) and one at 130.5
    // passes.
    if (!aForceInterstitial && now - pTimeAdShown <= 30) {
        Log("Interstitial blocked at " + aMenuLocation + ": one was shown less than 30 seconds ago");
        return;
    }
    // A forced request skips the test above but still restarts the 30 seconds for the unforced
    // ones.
    pTimeAdShown = now;
    Log("Interstitial requested at " + aMenuLocation);
    Sdk().ShowInterstitial(aMenuLocation);
}

void InterstitialAdsScript::CacheMoreApps() { Sdk().CacheMoreApps(); }
void InterstitialAdsScript::ShowMoreApps() { Sdk().ShowMoreApps(); }

}  // namespace wk::game
