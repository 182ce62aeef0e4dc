#pragma once
// Behaviours that test scenes may carry to start straight into the menu or
// the interface, and to check the localization table.
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::game {

class DebugOverride : public Behaviour {
public:
    std::string startUp;  // "Menu" or "Interface"
    Object* myInterface = nullptr;
    Object* myCamera = nullptr;
    Object* myAnchor = nullptr;
    Object* myInterfacePanel = nullptr;
    Object* myMenu = nullptr;
    Transform* parent = nullptr;

    void Start() override;
    void Update() override;
};

class LocTest : public Behaviour {
public:
    void Awake() override;
    void Update() override;
};

}  // namespace wk::game
