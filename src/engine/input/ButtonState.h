#pragma once
// One key or button: device changes arrive at any time and are collected;
// Roll() turns them into this frame's held / went-down / released view.
namespace wk {

struct ButtonState {
    // This frame's view, stable between two rolls.
    bool held = false;
    bool down = false;  // went down since the previous frame
    bool up = false;    // released since the previous frame

    // The device's state now, and what happened since the last roll.
    bool raw = false;
    bool pressed = false;
    bool released = false;

    void Set(bool isDown) {
        if (isDown && !raw) pressed = true;
        if (!isDown && raw) released = true;
        raw = isDown;
    }
    // A press and release between two frames still holds for one frame.
    void Roll() {
        down = pressed;
        up = released;
        held = raw || pressed;
        pressed = released = false;
    }
};

}  // namespace wk
