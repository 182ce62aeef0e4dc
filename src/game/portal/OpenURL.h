#pragma once
// A link button: pressed, it opens the branding's web page (in the hosting
// page for a Jovarra desktop build, else directly). With links switched off
// in the Globals it cannot be pressed at all.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class OpenURL : public Behaviour {
public:
    // Answers the button's "OnClick".
    void Awake() override;
    // Removes the press when links are off; reads the link from the label.
    void Start() override;
    void OnClick();

    std::string myURL;
    std::string domainName;
    std::string myEval;
};

}  // namespace wk::game
