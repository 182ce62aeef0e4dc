#pragma once
// Flip-book of a crowd texture holding four pictures stacked vertically:
// shows the next one every `scrollSpeed` seconds on its own material copy.
#include "engine/core/Behaviour.h"

namespace wk::game {

class CrowdScrollScript : public Behaviour {
public:
    float scrollSpeed = 0.25f;  // seconds per picture
    float tTime = 0;
    int tIndex = 1;  // picture 1 ... 4

    void Update() override;
};

}  // namespace wk::game
