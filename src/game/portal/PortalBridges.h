#pragma once
// The web portals' bridges and the phone publisher layer.
#include "game/portal/Brelloc.h"
#include "game/portal/Jovarra.h"
#include "game/portal/Plinova.h"

namespace wk::game {

// The phone publisher layer: desktop and web builds have none, so
// advertisements count as shielded and no banner is asked for.
class PublisherLayer {
public:
    static bool ShieldAddress() { return true; }
    static void ShowBanner() {}
};

}  // namespace wk::game
