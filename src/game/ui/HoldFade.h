#pragma once
// Adds a hold to the colour fade on its object: "In" keeps the fade's start
// colour for `time` seconds before the fade runs; "Out" keeps its end
// colour for `time` seconds after it, and only then sends the fade's own
// finish notification (the object goes 0.1 s after that). Other types
// change nothing.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace wk {
class TweenColor;
}

namespace wk::game {

class HoldFade : public Behaviour {
public:
    std::string type = "In";
    float time = 1;

    Ref<TweenColor> fadeTween;
    Color fadeTweenFromColor;
    Color fadeTweenToColor;
    std::string fadeTweenCall;
    Ref<Object> fadeTweenTarget;
    Ref<TweenColor> holdTween;

    void Awake() override;
    // Before the first frame: takes the object's colour tween and adds the hold.
    void Start() override;
    // "In": the hold is over, the fade starts.
    void HoldDone();
    // "Out": the fade is over, the hold starts.
    void FadeDone();
};

}  // namespace wk::game
