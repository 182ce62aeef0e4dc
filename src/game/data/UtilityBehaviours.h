#pragma once
// Small behaviours that scene content carries.
#include "engine/core/Behaviour.h"

namespace wk::game {

// Removes its object `time` seconds after its first frame (0 means 2).
class AutoDestruct : public Behaviour {
public:
    float time = 0;
    void Start() override;
};

// "DestroyMe" removes the object at once, "DestroyMeDelayed" after 5 seconds.
class Destroy : public Behaviour {
public:
    void Awake() override;
    void DestroyMe();
    void DestroyMeDelayed();
};

// Makes its object survive scene changes.
class DontDestroyMe : public Behaviour {
public:
    void Awake() override;
};

}  // namespace wk::game
