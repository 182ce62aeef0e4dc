/*
 * Keeps the shield flag, which starts out on, and looks up the privacy policy address at each call
 * before logging and opening it.
 */
#include "engine/core/Log.h"
#include "game/data/Localize.h"
#include "game/data/WebLinks.h"
#include "game/portal/PortalBridges.h"

namespace wk::game {

bool PublisherLayer::shieldAddress = true;

void PublisherLayer::ShowPrivacyPolicy() {
    const std::string address = Localize("PrivacyPolicyURL");
    Log::Message("Privacy policy: " + address);
    OpenWebAddress(address, false);
}

}  // namespace wk::game
