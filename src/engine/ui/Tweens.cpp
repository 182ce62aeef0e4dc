#include "engine/ui/Tweens.h"

#include "engine/core/Object.h"
#include "engine/ui/UiWidget.h"

namespace wk {

namespace {
template <class T>
T* Prepare(Object& object, float duration) {
    T* t = object.GetComponent<T>();
    if (!t) t = object.AddComponent<T>();
    t->duration = duration;
    return t;
}

// Unclamped, so that curves that overshoot (bounces) stay visible.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void TweenColor::OnUpdate(float e) {
    if (auto* w = object().GetComponent<UiWidget>())
        w->color = {Mix(from.r, to.r, e), Mix(from.g, to.g, e), Mix(from.b, to.b, e), Mix(from.a, to.a, e)};
}

TweenColor* TweenColor::Begin(Object& object, float duration, Color to) {
    auto* t = Prepare<TweenColor>(object, duration);
    auto* w = object.GetComponent<UiWidget>();
    t->from = w ? w->color : Color::White();
    t->to = to;
    t->ResetToBeginning();
    t->PlayForward();
    return t;
}

void TweenAlpha::OnUpdate(float e) {
    if (auto* w = object().GetComponent<UiWidget>()) w->color.a = Mix(from, to, e);
}

TweenAlpha* TweenAlpha::Begin(Object& object, float duration, float to) {
    auto* t = Prepare<TweenAlpha>(object, duration);
    auto* w = object.GetComponent<UiWidget>();
    t->from = w ? w->color.a : 1.0f;
    t->to = to;
    t->ResetToBeginning();
    t->PlayForward();
    return t;
}

void TweenPosition::OnUpdate(float e) { transform().localPosition = LerpUnclamped(from, to, e); }

TweenPosition* TweenPosition::Begin(Object& object, float duration, Vec3 to) {
    auto* t = Prepare<TweenPosition>(object, duration);
    t->from = object.transform().localPosition;
    t->to = to;
    t->ResetToBeginning();
    t->PlayForward();
    return t;
}

void TweenScale::OnUpdate(float e) { transform().localScale = LerpUnclamped(from, to, e); }

TweenScale* TweenScale::Begin(Object& object, float duration, Vec3 to) {
    auto* t = Prepare<TweenScale>(object, duration);
    t->from = object.transform().localScale;
    t->to = to;
    t->ResetToBeginning();
    t->PlayForward();
    return t;
}

}  // namespace wk
