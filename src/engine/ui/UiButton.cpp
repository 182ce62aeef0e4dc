/*
 * Turns pointer events into messages to a target object and fades the widget's tint towards the
 * colour of the button's state. The pointer methods keep hovered_ and pressCount_, which
 * StateTint() reads and Update() follows; messages go out at once through Send().
 */
#include "engine/ui/UiButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiWidget.h"

namespace wk {

void UiButton::PointerEnter() {
    if (hovered_) return;
    hovered_ = true;
    Send(hoverMessage);
}

void UiButton::PointerExit() { hovered_ = false; }

void UiButton::PointerDown() {
    ++pressCount_;
    Send(pressMessage);
}

void UiButton::PointerUp() {
    // A release without a counted press, such as one after OnDisable() reset the count, sends
    // nothing.
    if (pressCount_ == 0) return;
    --pressCount_;
    Send(releaseMessage);
}

void UiButton::OnDisable() {
    hovered_ = false;
    pressCount_ = 0;
    if (auto* w = object().GetComponent<UiWidget>()) w->tint = Color::White();
}

Color UiButton::StateTint() const {
    const auto* c = object().GetComponent<UiCollider>();
    if (!c || !c->enabled()) return disabledColor;
    if (pressCount_ > 0) return pressedColor;
    if (hovered_) return hoverColor;
    return Color::White();
}

void UiButton::Update() {
    auto* w = object().GetComponent<UiWidget>();
    if (!w) return;
    Color goal = StateTint();
    // Unscaled time keeps the fade independent of the game's time scale; the clamp stops a long
    // frame from overshooting the goal.
    float k = std::clamp(Time::unscaledDeltaTime() * tintSpeed, 0.0f, 1.0f);
    w->tint = Lerp(w->tint, goal, k);
}

// A target found by name is not stored, so each send looks it up again and finds one created
// later; the warning appears once per button.
void UiButton::Send(const std::string& message) {
    if (message.empty()) return;
    Object* to = target.get();
    if (!to && !targetName.empty()) to = engine().Find(targetName);
    if (!to) {
        if (!warned_)
            Log::Warning("Button " + object().name + " has no target object \"" + targetName + "\" for " + message);
        warned_ = true;
        return;
    }
    to->SendMessage(message, MessageArg{&object()});
}

}  // namespace wk
