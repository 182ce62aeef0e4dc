/*
 * Sets up the portal client on a persistent object and passes completed medals on to it.
 * Initialize reads both keys from the "Portals" dictionary, so Data::Shared has to be loaded
 * first; a medal reported before Initialize is logged and goes no further.
 */
#include "game/portal/Brelloc.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/Data.h"

namespace wk::game {

Ref<QXAPI> Brelloc::pQXAPI;

void QXAPI::Init(const std::string& aDeveloperKey, const std::string& aGameKey) {
    pInitialized = !aDeveloperKey.empty() && !aGameKey.empty();
}

void QXAPI::SubmitStat(const std::string& aName, int aValue) {
    // Dropped silently unless Init got two non-empty keys; otherwise name "Gold" with value 1 is
    // kept as "Gold=1".
    if (pInitialized) pSubmitted.push_back(aName + "=" + std::to_string(aValue));
}

void Brelloc::Initialize() {
    Object* holder = Engine::Active().CreateObject("Brelloc");
    holder->MarkPersistent();
    pQXAPI = holder->AddComponent<QXAPI>();
    Dict& portals = *(*Data::Shared)["Portals"]->d();
    pQXAPI->Init(portals["BrellocDeveloperKey"]->s(), portals["BrellocGameKey"]->s());
}

void Brelloc::MedalComplete(const std::string& aMedalName) {
    Log::Warning("Brelloc medal submitted " + aMedalName);
    if (QXAPI* api = pQXAPI.get()) api->SubmitStat(aMedalName, 1);
}

}  // namespace wk::game
