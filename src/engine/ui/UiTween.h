#pragma once
// Base of the interface tweens: a value animated from its start to its end
// over `duration` seconds after `delay`, shaped by an easing curve. An
// enabled tween plays; it advances in real time unless ignoreTimeScale is
// off. Played once, it disables itself at its end and then sends its finish
// notification: the method `callWhenFinished` on every behaviour of
// `eventReceiver` (none when it is unset or gone), and `onFinished`.
// Looping and ping-pong tweens never finish.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Easing.h"

namespace wk {

class UiTween : public Behaviour {
public:
    enum class Style { Once, Loop, PingPong };

    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    Style style = Style::Once;
    bool ignoreTimeScale = true;

    Ref<Object> eventReceiver;
    std::string callWhenFinished;
    std::function<void()> onFinished;

    // Linear progress 0..1 (before easing) and the direction of play.
    float tweenFactor() const { return factor_; }
    int direction() const { return direction_; }

    // Plays towards the end (forward) or the start (reverse) from where it is.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the start of the current direction, applied at once; delay restarts.
    void ResetToBeginning();
    // Applies the eased value of a linear factor and sets the factor.
    void Sample(float factor);

    void Update() override;

protected:
    // Applies the value at the eased factor (0 start, 1 end).
    virtual void OnUpdate(float eased) = 0;

private:
    void Finish();

    float factor_ = 0;
    int direction_ = 1;
    float delayLeft_ = -1;  // < 0: not yet set from delay
};

}  // namespace wk
