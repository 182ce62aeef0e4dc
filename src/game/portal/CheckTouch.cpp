/*
 * Holds one pending action in static state until a press closes the gate. Show stores the action,
 * Poll looks for a press in the frame's input, and Close runs the action; a second Show before
 * that replaces the first action.
 */
#include "game/portal/CheckTouch.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace wk::game {

bool CheckTouch::pActive = false;
std::function<void()> CheckTouch::pAction;

void CheckTouch::Show(std::function<void()> anAction) {
    Log::Message("CheckTouch shown");
    pActive = true;
    pAction = std::move(anAction);
}

void CheckTouch::Close() {
    if (!pActive) return;
    pActive = false;
    // The action is moved out and the state cleared before it runs, so an action that calls Show
    // again keeps its new gate.
    auto action = std::move(pAction);
    pAction = nullptr;
    if (action) action();
}

void CheckTouch::Poll(const Input& anInput) {
    if (!pActive) return;
    bool tapped = anInput.GetMouseButtonDown(0) || anInput.AnyKeyDown();
    // Only a touch that began this frame counts, so a finger already resting on the screen does
    // not close the gate.
    for (const Touch& t : anInput.Touches()) tapped |= t.phase == TouchPhase::Began;
    if (tapped) Close();
}

void CheckTouch::ResetForTests() {
    pActive = false;
    pAction = nullptr;
}

}  // namespace wk::game
