#pragma once
// The web portals' bridges and the phone publisher layer.
#include "game/portal/Brelloc.h"
#include "game/portal/Jovarra.h"
#include "game/portal/Plinova.h"

namespace wk::game {

// The phone publisher layer: desktop and web builds have none, so
// advertisements count as shielded (no banner, no interstitial, no tap
// gate); a phone build clears the flag.
class PublisherLayer {
public:
    static bool ShieldAddress() { return shieldAddress; }
    static void ShowBanner() {}
    // Opens the privacy policy (the localized address "PrivacyPolicyURL").
    static void ShowPrivacyPolicy();

    static bool shieldAddress;
};

}  // namespace wk::game
