#pragma once
// The lost race's small panel: the time to beat and the player's time.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace wk {
class UiLabel;
}

namespace wk::game {

class ResultsFailedPanel : public Behaviour {
public:
    Ref<UiLabel> targetTime;
    Ref<UiLabel> time;

    void Start() override;
};

}  // namespace wk::game
