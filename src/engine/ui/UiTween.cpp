/*
 * Moves a linear factor by each frame's share of the duration, bends it at the ends by style, and
 * passes the eased value to OnUpdate.
 */
#include "engine/ui/UiTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace wk {

void UiTween::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    // Factor and delay are untouched, so a reversed tween continues from where it stands.
    SetEnabled(true);
}

void UiTween::ResetToBeginning() {
    delayLeft_ = -1;
    Sample(direction_ > 0 ? 0.0f : 1.0f);
}

void UiTween::Sample(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    OnUpdate(ApplyEase(ease, factor_));
}

void UiTween::Update() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (delayLeft_ < 0) delayLeft_ = delay;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // With 0.1 s of delay left and a frame of 0.25 s, the tween advances by 0.15 s.
        dt = -delayLeft_;  // the part of the frame after the delay
        delayLeft_ = 0;
    }
    float step = duration > 0 ? dt / duration : 1.0f;
    float f = factor_ + step * static_cast<float>(direction_);
    switch (style) {
        case Style::Once:
            if (f >= 1 || f <= 0) {
                Sample(f >= 1 ? 1.0f : 0.0f);
                Finish();
                return;
            }
            break;
        case Style::Loop:
            // Wraps both ways: 1.1 becomes 0.1, and -0.1 in reverse becomes 0.9.
            f -= std::floor(f);
            break;
        case Style::PingPong:
            if (f > 1) {
                f = 2 - f;
                direction_ = -1;
            } else if (f < 0) {
                f = -f;
                direction_ = 1;
            }
            break;
    }
    Sample(f);
}

void UiTween::Finish() {
    // Disabled before the callbacks, so one that calls Play keeps the tween running.
    SetEnabled(false);
    delayLeft_ = -1;
    if (onFinished) onFinished();
    if (Object* to = eventReceiver.get(); to && !callWhenFinished.empty()) to->SendMessage(callWhenFinished);
}

}  // namespace wk
