/*
 * Lengthens a colour fade by a second TweenColor whose two ends are the same colour, so it acts as
 * a visible timer. "In" runs it before the fade and "Out" after it, with the messages HoldDone and
 * FadeDone passing control between the two.
 */
#include "game/ui/HoldFade.h"

#include "engine/core/Engine.h"
#include "engine/ui/Tweens.h"

namespace wk::game {

void HoldFade::Awake() {
    RegisterMessage("HoldDone", [this] { HoldDone(); });
    RegisterMessage("FadeDone", [this] { FadeDone(); });
}

void HoldFade::Start() {
    TweenColor* fade = GetComponent<TweenColor>();
    if (!fade) return;
    fadeTween = fade;
    fadeTweenFromColor = fade->from;
    fadeTweenToColor = fade->to;
    fadeTweenCall = fade->callWhenFinished;
    fadeTweenTarget = fade->eventReceiver;

    auto* hold = object().AddComponent<TweenColor>();
    hold->duration = time;
    holdTween = hold;
    if (type == "In") {
        hold->from = hold->to = fadeTweenFromColor;
        hold->eventReceiver = &object();
        hold->callWhenFinished = "HoldDone";
        fade->SetEnabled(false);
    } else if (type == "Out") {
        // The hold takes over the fade's original receiver and method, so that notification goes
        // out after the hold; the fade itself now reports to FadeDone.
        hold->from = hold->to = fadeTweenToColor;
        hold->eventReceiver = fadeTweenTarget;
        hold->callWhenFinished = fadeTweenCall;
        hold->SetEnabled(false);
        fade->eventReceiver = &object();
        fade->callWhenFinished = "FadeDone";
    } else {
        // Unknown types leave the fade as it was; the extra tween stays idle.
        hold->SetEnabled(false);
    }
}

void HoldFade::HoldDone() {
    if (fadeTween) fadeTween->SetEnabled(true);
}

void HoldFade::FadeDone() {
    if (holdTween) holdTween->SetEnabled(true);
    // The extra 0.1 seconds lets the hold finish and notify first: a 1.0 second hold is destroyed
    // after 1.1.
    engine().Destroy(&object(), time + 0.1f);
}

}  // namespace wk::game
