#pragma once
// The interstitial-ads provider as the game sees it. Builds without an
// advertisement network use the offline provider: nothing is shown, every
// request is answered at once with the events a real network would send.
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace wk::game {

enum class AdEvent { FailedToLoad, Dismissed, Closed, Clicked, Cached, Shown };

const char* AdEventName(AdEvent anEvent);

class AdsSdk {
public:
    using Handler = std::function<void(AdEvent, const std::string& aLocation)>;
    virtual ~AdsSdk() = default;
    virtual void Initialize() = 0;
    virtual void CacheInterstitial(const std::string& aLocation) = 0;
    virtual bool IsInterstitialCached(const std::string& aLocation) const = 0;
    virtual void ShowInterstitial(const std::string& aLocation) = 0;
    virtual void CacheMoreApps() = 0;
    virtual void ShowMoreApps() = 0;
    void SetInterstitialHandler(Handler aHandler) { interstitialHandler = std::move(aHandler); }
    void SetMoreAppsHandler(Handler aHandler) { moreAppsHandler = std::move(aHandler); }

protected:
    Handler interstitialHandler, moreAppsHandler;
};

class OfflineAdsSdk : public AdsSdk {
public:
    void Initialize() override {}
    void CacheInterstitial(const std::string& aLocation) override;
    bool IsInterstitialCached(const std::string& aLocation) const override { return pCached.count(aLocation) > 0; }
    void ShowInterstitial(const std::string& aLocation) override;
    void CacheMoreApps() override;
    void ShowMoreApps() override;

private:
    std::set<std::string> pCached;
};

}  // namespace wk::game
