#pragma once
// On a touch platform the on-screen race controls give way to a keyboard or
// pad: after a key or pad button pressed (or a stick pushed) the joystick and
// the fire buttons stay hidden, even when the race turns them on, until a
// touch brings them back (while the race has them on).
#include "engine/core/Behaviour.h"

namespace wk::game {

class TouchSwitch : public Behaviour {
public:
    void Update() override;
    bool touchInUse() const { return touchInUse_; }

private:
    void ShowControls(bool aShow);
    bool Shown() const;
    bool touchInUse_ = true;
};

}  // namespace wk::game
