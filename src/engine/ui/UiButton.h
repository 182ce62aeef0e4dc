#pragma once
// A pressable interface object (it needs a UiCollider for its hit box).
// Pointer events arrive from the root: hover (mouse only), press and
// release, by mouse or touch. Each sends a message by name, with the
// button's object as its argument, to the target object (by default the
// scene object "Interface"): `OnButton` on press, `OnReleaseButton` on
// release and `OnRollOver` when the mouse comes over it; an empty name
// sends nothing. The button tints its widget for hover, press and a
// disabled collider. A disabled button takes no events.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace wk {

class UiWidget;

class UiButton : public Behaviour {
public:
    Ref<Object> target;                   // empty: found by targetName when sending
    std::string targetName = "Interface";
    std::string pressMessage = "OnButton";
    std::string releaseMessage = "OnReleaseButton";
    std::string hoverMessage = "OnRollOver";

    Color hoverColor{1.12f, 1.12f, 1.12f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 1};
    float tintSpeed = 12;  // per second, towards the state's tint
    bool focusable = true;  // reachable by the keyboard and pad focus (UiFocus)
    bool focusFirst = false;  // its panel's main button: the focus starts on it when the panel shows

    bool hovered() const { return hovered_; }
    bool pressed() const { return pressCount_ > 0; }

    // From the root's pointer handling.
    void PointerEnter();
    void PointerExit();
    void PointerDown();
    void PointerUp();

    void Update() override;
    void OnDisable() override;

private:
    void Send(const std::string& message);
    Color StateTint() const;

    bool hovered_ = false;
    int pressCount_ = 0;  // pointers holding it down
    bool warned_ = false;
};

}  // namespace wk
