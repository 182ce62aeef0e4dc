#include "game/input/TouchSwitch.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiJoystick.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/input/TouchControls.h"
#include "game/ui/InterfacePanel.h"

namespace wk::game {
namespace {

bool PadUsed(const Input& anInput) {
    for (int slot = 0; slot < Input::kMaxControllers; ++slot) {
        if (!anInput.ControllerConnected(slot)) continue;
        for (int b = 0; b < static_cast<int>(ControllerButton::Count); ++b)
            if (anInput.GetControllerButtonDown(slot, static_cast<ControllerButton>(b))) return true;
        for (ControllerAxis a : {ControllerAxis::LeftX, ControllerAxis::LeftY, ControllerAxis::TriggerRight})
            if (std::fabs(anInput.GetControllerAxisRaw(slot, a)) > 0.5f) return true;
    }
    return false;
}

}  // namespace

void TouchSwitch::Update() {
    if (Data::platform == "PC") return;
    const Input* input = engine().Get<Input>();
    if (!input) return;
    if (touchInUse_ && (input->AnyKeyDown() || PadUsed(*input))) touchInUse_ = false;
    if (touchInUse_) return;
    for (const Touch& t : input->Touches())
        if (t.phase == TouchPhase::Began) {
            touchInUse_ = true;
            if (TouchControls::RaceWantsThem()) ShowControls(true);
            return;
        }
    // While keys or a pad drive, the controls stay hidden, also when the
    // race turns them on.
    if (Shown()) ShowControls(false);
}

bool TouchSwitch::Shown() const {
    const UiJoystick* joystick = GameData::screenJoystick.get();
    const InterfacePanel* panel = Scripts::interfacePanel.get();
    const Object* controls = panel ? panel->touchControls.get() : nullptr;
    return (joystick && joystick->object().activeSelf()) || (controls && controls->activeSelf());
}

void TouchSwitch::ShowControls(bool aShow) {
    InterfacePanel* panel = Scripts::interfacePanel.get();
    Object* controls = panel ? panel->touchControls.get() : nullptr;
    if (aShow) {
        GameData::ActivateScreenJoystick();
        if (controls) controls->SetActive(true);
        return;
    }
    if (UiJoystick* joystick = GameData::screenJoystick.get()) {
        joystick->ResetTouchPosition();
        joystick->SetEnabled(false);
        joystick->touchEnabled = false;
        joystick->object().SetActive(false);
    }
    if (controls) controls->SetActive(false);
    GameData::touchPrimaryFire = GameData::touchSecondaryFire = 0;
}

}  // namespace wk::game
