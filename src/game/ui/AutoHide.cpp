#include "game/ui/AutoHide.h"

#include "engine/core/Object.h"

namespace wk::game {

void AutoHide::OnEnable() {
    if (time == 0) time = 2;
    StartCoroutine(Wait());
}

Routine AutoHide::Wait() {
    co_await Wait::Seconds(time);
    // Hidden just after this frame's routines: hiding the object from inside
    // its own routine would end the routine while it runs.
    Invoke([this] { object().SetActive(false); }, 0);
}

void Hide::Awake() { RegisterMessage("HideMe", [this] { HideMe(); }); }

void Hide::HideMe() { object().SetActive(false); }

}  // namespace wk::game
