#pragma once
// The publisher layer's tap gate: an overlay that holds back an action
// (the start of play) until the player taps it away. While it shows, the
// interface ignores every press.
#include <functional>

namespace wk {
class Input;
}

namespace wk::game {

class CheckTouch {
public:
    // Shows the gate; `anAction` runs when it closes.
    static void Show(std::function<void()> anAction);
    static bool Active() { return pActive; }
    // Closes the gate and runs its action (once).
    static void Close();
    // A tap, a click or a key press this frame closes an open gate.
    static void Poll(const Input& anInput);
    static void ResetForTests();

private:
    static bool pActive;
    static std::function<void()> pAction;
};

}  // namespace wk::game
