#pragma once
// The interface tweens by what they animate: the widget's colour or alpha,
// the object's local position or local scale. Begin() adds (or reuses) the
// tween on an object and plays it from the current value to `to`.
#include "engine/core/Math.h"
#include "engine/ui/UiTween.h"

namespace wk {

class UiWidget;

class TweenColor : public UiTween {
public:
    Color from = Color::White();
    Color to = Color::White();
    static TweenColor* Begin(Object& object, float duration, Color to);

protected:
    void OnUpdate(float eased) override;
};

class TweenAlpha : public UiTween {
public:
    float from = 1;
    float to = 1;
    static TweenAlpha* Begin(Object& object, float duration, float to);

protected:
    void OnUpdate(float eased) override;
};

class TweenPosition : public UiTween {
public:
    Vec3 from;
    Vec3 to;
    static TweenPosition* Begin(Object& object, float duration, Vec3 to);

protected:
    void OnUpdate(float eased) override;
};

class TweenScale : public UiTween {
public:
    Vec3 from = Vec3::One();
    Vec3 to = Vec3::One();
    static TweenScale* Begin(Object& object, float duration, Vec3 to);

protected:
    void OnUpdate(float eased) override;
};

}  // namespace wk
