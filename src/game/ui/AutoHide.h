#pragma once
// AutoHide hides its object `time` seconds (0 means 2) after each time it
// is shown; Hide hides it when "HideMe" is called (a tween's notification).
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace wk::game {

class AutoHide : public Behaviour {
public:
    float time = 0;

    void Start() override {}
    void OnEnable() override;
    Routine Wait();
};

class Hide : public Behaviour {
public:
    void Awake() override;
    void HideMe();
};

}  // namespace wk::game
