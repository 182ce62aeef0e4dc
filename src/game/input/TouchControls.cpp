#include "game/input/TouchControls.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/UiJoystick.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"

namespace wk::game {

Ref<UiJoystick> GameData::screenJoystick;

namespace {
bool gRaceWantsThem = false;
}

bool TouchControls::RaceWantsThem() { return gRaceWantsThem && GameData::screenJoystick; }

// Whether the race has its controls on is noted on every platform; the
// touch switch shows them on the PC once a finger touches.
void GameData::ActivateScreenJoystick() {
    UiJoystick* joystick = screenJoystick.get();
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
    if (Data::platform == "PC") return;
    joystick->ResetTouchPosition();
    joystick->SetEnabled(false);
    joystick->touchEnabled = false;
    joystick->object().SetActive(false);
    joystick->ResetTouchPosition();
    // A fire button held while the interface hides is released.
    touchPrimaryFire = touchSecondaryFire = 0;
}

UiJoystick* TouchControls::StoreScreenJoystick(Engine& anEngine) {
    GameData::screenJoystick.reset();
    gRaceWantsThem = false;  // a new race turns them on at its start
    for (const auto& o : anEngine.Objects())
        if (o->name == "Joystick")
            if (auto* joystick = o->GetComponent<UiJoystick>()) {
                GameData::screenJoystick = joystick;
                break;
            }
    return GameData::screenJoystick.get();
}

bool TouchControls::FireButton(const std::string& aButtonName, bool aHeld) {
    float value = aHeld ? 1.0f : 0.0f;
    if (aButtonName == "PrimaryFireButton")
        GameData::touchPrimaryFire = value;
    else if (aButtonName == "SecondaryFireButton")
        GameData::touchSecondaryFire = value;
    else
        return false;
    return true;
}

}  // namespace wk::game
