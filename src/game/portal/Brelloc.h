#pragma once
// The Brelloc portal: its client library on the "Brelloc" object, and medals
// reported to it as statistics.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace wk::game {

// The portal's client library as the game uses it. Outside the portal's page
// it has no service to talk to and keeps what it was told.
class QXAPI : public Behaviour {
public:
    void Init(const std::string& aDeveloperKey, const std::string& aGameKey);
    bool initialized() const { return pInitialized; }
    // The stats service.
    void SubmitStat(const std::string& aName, int aValue);
    const std::vector<std::string>& submitted() const { return pSubmitted; }

private:
    bool pInitialized = false;
    std::vector<std::string> pSubmitted;
};

class Brelloc {
public:
    static void Initialize();
    static void MedalComplete(const std::string& aMedalName);
    static QXAPI* Api() { return pQXAPI.get(); }

private:
    static Ref<QXAPI> pQXAPI;
};

}  // namespace wk::game
