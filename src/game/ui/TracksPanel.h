#pragma once
// The track selection. The first time it shows, each track button is
// dressed from the progression lists: locked ones cannot be pressed and
// show a lock; unlocked ones show their best cup, a "new" badge (in place
// of the cup) and a stopwatch for a beaten record. Presses go to the
// interface controller's track rule.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace wk::game {

class TracksPanel : public Behaviour {
public:
    // Dresses the buttons.
    void Start() override;
    // Dresses one button of slot n (1-based); public for the tests.
    static void DressButton(Object& aButton, int aSlot);

    std::array<Ref<Object>, 9> TrackButton;
};

}  // namespace wk::game
