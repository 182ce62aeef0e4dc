#pragma once
// A branding button of the Jovarra build: the first time it is shown it
// gives up its own face for the portal's badge (the template
// "2D/BrandingJovarra_Prefab" of the Shared group), whose buttons then
// report to the interface controller.
#include "engine/core/Behaviour.h"

namespace wk::game {

class BrandingButtonJovarra : public Behaviour {
public:
    static constexpr const char* kTemplate = "2D/BrandingJovarra_Prefab";

    void OnEnable() override;

private:
    bool pDone = false;
};

}  // namespace wk::game
