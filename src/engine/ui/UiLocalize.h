#pragma once
// Keeps the label on its object showing the text of `key` in the current
// language of the engine's Localization, following changes of language.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk {

class UiLocalize : public Behaviour {
public:
    std::string key;

    void Start() override { Apply(); }
    void Update() override;
    // Sets the label's text now.
    void Apply();

private:
    int version_ = -1;
    std::string appliedKey_;
};

}  // namespace wk
