#pragma once
// Makes its object blink: `onTime` seconds as it is, `offTime` hidden, and
// so on `times` times (0 or less: for ever). Hiding disables its label and
// sprite; a bare widget (no sprite) is hidden by its alpha instead.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace wk {
class UiLabel;
class UiSprite;
class UiWidget;
}  // namespace wk

namespace wk::game {

class Blink : public Behaviour {
public:
    float onTime = 0.5f;
    float offTime = 0.75f;
    int times = -1;
    bool deactivateWhenDone = false;  // not used
    Ref<UiWidget> widget;
    Ref<UiLabel> label;
    Ref<UiSprite> sprite;

    // On creation: finds its own widget, label and sprite.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine BlinkSequence();

private:
    void Show(bool aShown);
};

}  // namespace wk::game
