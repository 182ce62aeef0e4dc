#pragma once
// The one controller of the interface's panels and buttons.
#include "engine/core/Behaviour.h"

namespace wk::game {

class InterfaceScript : public Behaviour {
public:
    // Shows the trophy pop-up of a medal just obtained.
    virtual void DisplayTrophy(int aMedal);
    int lastTrophy = 0;
};

}  // namespace wk::game
