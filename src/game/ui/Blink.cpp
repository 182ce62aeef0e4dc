/*
 * Runs a coroutine that alternates waiting with hiding and showing, started on each enable or by
 * the "BlinkSequence" message and stopped on disable.
 */
#include "game/ui/Blink.h"

#include "engine/core/Object.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"

namespace wk::game {

void Blink::Awake() {
    widget = GetComponent<UiWidget>();
    label = GetComponent<UiLabel>();
    sprite = GetComponent<UiSprite>();
    RegisterMessage("BlinkSequence", [this] { StartCoroutine(BlinkSequence()); });
}

void Blink::OnEnable() { StartCoroutine(BlinkSequence()); }

void Blink::OnDisable() { StopAllCoroutines(); }

void Blink::Show(bool aShown) {
    if (widget && !sprite) widget->SetAlpha(aShown ? 1.0f : 0.0f);
    if (label) label->SetEnabled(aShown);
    if (sprite) sprite->SetEnabled(aShown);
}

Routine Blink::BlinkSequence() {
    // At the default 0.5 + 0.75 seconds a cycle, 999999 cycles last about 14 days, which serves as
    // endless.
    if (times <= 0) times = 999999;
    for (int i = 0; i < times; ++i) {
        co_await Wait::Seconds(onTime);
        Show(false);
        co_await Wait::Seconds(offTime);
        Show(true);
    }
}

}  // namespace wk::game
