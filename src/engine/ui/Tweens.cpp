/*
 * Starts and applies tweens of a widget's colour or alpha and of an object's local position or
 * scale. Each Begin() reads the current value, gets the tween through Prepare() and hands both to
 * PlayFrom(); OnUpdate() then writes the mix of from and to for the eased value it is given.
 * Without a widget, the colour and alpha tweens start from white or 1 and write nothing.
 */
#include "engine/ui/Tweens.h"

#include "engine/core/Object.h"
#include "engine/ui/UiWidget.h"

namespace wk {

namespace {
// Reusing the component redirects a running tween instead of adding a second one that writes the
// same value.
template <class T>
T* Prepare(Object& object, float duration) {
    T* t = object.GetComponent<T>();
    if (!t) t = object.AddComponent<T>();
    t->duration = duration;
    return t;
}

// Sets the ends and plays the tween from its start.
template <class T, class V>
T* PlayFrom(T* t, const V& from, const V& to) {
    t->from = from;
    t->to = to;
    t->ResetToBeginning();
    t->PlayForward();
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
    auto* w = object.GetComponent<UiWidget>();
    return PlayFrom(Prepare<TweenColor>(object, duration), w ? w->color : Color::White(), to);
}

// Writes only alpha, so red, green and blue stay as they are; a TweenColor on the same object
// writes alpha too.
void TweenAlpha::OnUpdate(float e) {
    if (auto* w = object().GetComponent<UiWidget>()) w->color.a = Mix(from, to, e);
}

TweenAlpha* TweenAlpha::Begin(Object& object, float duration, float to) {
    auto* w = object.GetComponent<UiWidget>();
    return PlayFrom(Prepare<TweenAlpha>(object, duration), w ? w->color.a : 1.0f, to);
}

void TweenPosition::OnUpdate(float e) { transform().localPosition = LerpUnclamped(from, to, e); }

TweenPosition* TweenPosition::Begin(Object& object, float duration, Vec3 to) {
    return PlayFrom(Prepare<TweenPosition>(object, duration), object.transform().localPosition, to);
}

void TweenScale::OnUpdate(float e) { transform().localScale = LerpUnclamped(from, to, e); }

TweenScale* TweenScale::Begin(Object& object, float duration, Vec3 to) {
    return PlayFrom(Prepare<TweenScale>(object, duration), object.transform().localScale, to);
}

}  // namespace wk
