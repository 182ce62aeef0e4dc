/*
 * Answers ad requests without showing anything. The handlers run inside the call, so a caller gets
 * its events before the request returns. Only interstitials keep a cached state, by location.
 */
#include "game/portal/AdsSdk.h"

namespace wk::game {

const char* AdEventName(AdEvent anEvent) {
    switch (anEvent) {
        case AdEvent::FailedToLoad: return "failed to load";
        case AdEvent::Dismissed: return "dismissed";
        case AdEvent::Closed: return "closed";
        case AdEvent::Clicked: return "clicked";
        case AdEvent::Cached: return "cached";
        case AdEvent::Shown: return "shown";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

void OfflineAdsSdk::CacheInterstitial(const std::string& aLocation) {
    pCached.insert(aLocation);
    if (interstitialHandler) interstitialHandler(AdEvent::Cached, aLocation);
}

void OfflineAdsSdk::ShowInterstitial(const std::string& aLocation) {
    // Erased before the handler runs, so a handler that caches the location again keeps its new
    // entry.
    pCached.erase(aLocation);
    if (!interstitialHandler) return;
    interstitialHandler(AdEvent::Shown, aLocation);
    interstitialHandler(AdEvent::Dismissed, aLocation);
}

void OfflineAdsSdk::CacheMoreApps() {
    if (moreAppsHandler) moreAppsHandler(AdEvent::Cached, "");
}

void OfflineAdsSdk::ShowMoreApps() {
    if (!moreAppsHandler) return;
    moreAppsHandler(AdEvent::Shown, "");
    moreAppsHandler(AdEvent::Dismissed, "");
}

}  // namespace wk::game
