#pragma once
// The race's touch controls: the on-screen joystick kept in
// GameData::screenJoystick (its Activate/Deactivate live in TouchControls.cpp)
// and the two fire buttons' values GameData::touchPrimaryFire and
// GameData::touchSecondaryFire, 1 while the button is held.
#include <string>

namespace wk {
class Engine;
class UiJoystick;
}  // namespace wk

namespace wk::game {

class TouchControls {
public:
    TouchControls() = delete;

    // Stores the joystick of the scene object "Joystick" (shown or hidden)
    // in GameData::screenJoystick, and that of "Joystick2" in
    // GameData::screenJoystickTwo, and returns the first; none when there is
    // no such object or it has no joystick. In split screen each stick is
    // then fed by its own player's named axes.
    static UiJoystick* StoreScreenJoystick(Engine& anEngine);

    // What a human player (0 single, 1 and 2 split screen) drives with: its
    // stick and its two fire values.
    static UiJoystick* Stick(int aPlayer);
    static float PrimaryFire(int aPlayer);
    static float SecondaryFire(int aPlayer);

    // A press (held) or release of an interface button by its object name:
    // sets the fire value of "PrimaryFireButton" or "SecondaryFireButton"
    // (also named with the split-screen player's number, 1 or 2) and says
    // whether the name was one of them.
    static bool FireButton(const std::string& aButtonName, bool aHeld);

    // Whether the race has its on-screen controls on: activated last rather
    // than deactivated.
    static bool RaceWantsThem();
};

}  // namespace wk::game
