/*
 * Holds the state of the on-screen race controls and switches them on and off. StoreScreenJoystick
 * has to run first in a race scene: it fills the two stick references that the other functions
 * read, and it clears the flag that activation sets. FireButton writes the fire values, and
 * PrimaryFire and SecondaryFire read them back per player.
 */
#include "game/input/TouchControls.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/UiJoystick.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"

namespace wk::game {

Ref<UiJoystick> GameData::screenJoystick;
Ref<UiJoystick> GameData::screenJoystickTwo;

namespace {
bool gRaceWantsThem = false;
}

// The flag alone is not enough: with no stored joystick this is false even after an activation.
bool TouchControls::RaceWantsThem() { return gRaceWantsThem && GameData::screenJoystick; }

// Whether the race has its controls on is noted on every platform; the
// touch switch shows them on the PC once a finger touches.
void GameData::ActivateScreenJoystick() {
    UiJoystick* joystick = screenJoystick.get();
    // Outside the "Level" scene, or without a joystick, the request is dropped and the flag stays
    // as it was.
    if (!joystick || Data::scene != "Level") return;
    gRaceWantsThem = true;
    if (Data::platform == "PC") return;
    joystick->object().SetActive(true);
    joystick->SetEnabled(true);
    joystick->touchEnabled = true;
    joystick->ResetTouchPosition();
}

void GameData::DeactivateScreenJoystick() {
    UiJoystick* joystick = screenJoystick.get();
    if (!joystick) return;
    gRaceWantsThem = false;
    // On the PC only the flag changes here; TouchSwitch::LateUpdate sees it go false, hides the
    // controls and clears the fire values itself.
    if (Data::platform == "PC") return;
    joystick->ResetTouchPosition();
    joystick->SetEnabled(false);
    joystick->touchEnabled = false;
    joystick->object().SetActive(false);
    joystick->ResetTouchPosition();
    // A fire button held while the interface hides is released.
    touchPrimaryFire = touchSecondaryFire = 0;
    touchPrimaryFireTwo = touchSecondaryFireTwo = 0;
}

UiJoystick* TouchControls::StoreScreenJoystick(Engine& anEngine) {
    GameData::screenJoystick.reset();
    GameData::screenJoystickTwo.reset();
    gRaceWantsThem = false;  // a new race turns them on at its start
    for (const auto& o : anEngine.Objects()) {
        if (o->name != "Joystick" && o->name != "Joystick2") continue;
        Ref<UiJoystick>& slot = o->name == "Joystick" ? GameData::screenJoystick : GameData::screenJoystickTwo;
        // The first object with a joystick keeps the slot. A later one of the same name does not
        // replace it, and one without the component leaves the slot open for the next.
        if (auto* joystick = o->GetComponent<UiJoystick>(); joystick && !slot) slot = joystick;
    }
    // In split screen each stick is fed by its own player's keys and pad.
    if (GameData::splitScreen) {
        if (UiJoystick* one = GameData::screenJoystick.get()) one->SetAxisFeed("HorizontalPlayer1", "VerticalPlayer1");
        if (UiJoystick* two = GameData::screenJoystickTwo.get()) two->SetAxisFeed("HorizontalPlayer2", "VerticalPlayer2");
    }
    return GameData::screenJoystick.get();
}

UiJoystick* TouchControls::Stick(int aPlayer) {
    // Only 2 picks the second stick; 0 and 1 share the first, as they do for the fire values
    // below.
    return (aPlayer == 2 ? GameData::screenJoystickTwo : GameData::screenJoystick).get();
}

float TouchControls::PrimaryFire(int aPlayer) {
    return aPlayer == 2 ? GameData::touchPrimaryFireTwo : GameData::touchPrimaryFire;
}

float TouchControls::SecondaryFire(int aPlayer) {
    return aPlayer == 2 ? GameData::touchSecondaryFireTwo : GameData::touchSecondaryFire;
}

// The plain names and those ending in 1 write the same value, so single player and split-screen
// player one need no separate handling. An unknown name changes nothing.
bool TouchControls::FireButton(const std::string& aButtonName, bool aHeld) {
    float value = aHeld ? 1.0f : 0.0f;
    if (aButtonName == "PrimaryFireButton" || aButtonName == "PrimaryFireButton1")
        GameData::touchPrimaryFire = value;
    else if (aButtonName == "SecondaryFireButton" || aButtonName == "SecondaryFireButton1")
        GameData::touchSecondaryFire = value;
    else if (aButtonName == "PrimaryFireButton2")
        GameData::touchPrimaryFireTwo = value;
    else if (aButtonName == "SecondaryFireButton2")
        GameData::touchSecondaryFireTwo = value;
    else
        return false;
    return true;
}

}  // namespace wk::game
