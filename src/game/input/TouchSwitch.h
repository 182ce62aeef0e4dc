#pragma once
// The on-screen race controls (the joystick and the fire buttons) show only
// while touch drives: from the start on a touch platform, and on any other
// once a finger touches the screen; a key or pad button pressed (or a stick
// pushed) hides them until the next touch. They show only while the race
// has them on (activated last rather than deactivated).
#include "engine/core/Behaviour.h"

namespace wk::game {

class TouchSwitch : public Behaviour {
public:
    // After the routines, so that what the race's sequence shows this frame
    // is hidden again before it is drawn.
    void LateUpdate() override;
    bool touchInUse() const { return touchInUse_; }

private:
    void ShowControls(bool aShow);
    // Each of the joystick and the fire buttons, when there: counts those shown.
    int ControlsShown(int* aPresent) const;
    bool started_ = false;
    bool touchInUse_ = false;
};

}  // namespace wk::game
