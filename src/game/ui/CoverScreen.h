#pragma once
// Keeps its widget covering the whole visible canvas of any window,
// keeping the widget's aspect (the overflow is cut off at the edges).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk::game {

class CoverScreen : public Behaviour {
public:
    // Records the widget's designed size, whose aspect is kept.
    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override { LateUpdate(); }

private:
    Vec2 pDesign{1280, 720};
};

}  // namespace wk::game
