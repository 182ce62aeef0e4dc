/*
 * Decides each frame whether the last input came from touch or from keys and pads, and shows or
 * hides the race controls to match. LateUpdate updates touchInUse_, counts the controls that are
 * visible, and calls ShowControls only when that count differs from what is wanted.
 */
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

// Buttons count on the frame they go down, while an axis counts for as long as it is past half of
// its travel, so a slight stick drift does not hide the controls.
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

Object* FireButtons() {
    InterfacePanel* panel = Scripts::interfacePanel.get();
    return panel ? panel->touchControls.get() : nullptr;
}

}  // namespace

void TouchSwitch::LateUpdate() {
    const Input* input = engine().Get<Input>();
    if (!input) return;
    // The platform is read on the first update that finds an Input, not at construction.
    if (!started_) {
        touchInUse_ = Data::platform != "PC";
        started_ = true;
    }
    if (input->AnyKeyDown() || PadUsed(*input)) touchInUse_ = false;
    // Runs after the key and pad test, so a touch that begins in the same frame as a key press
    // wins.
    for (const Touch& t : input->Touches())
        if (t.phase == TouchPhase::Began) touchInUse_ = true;
    int present = 0;
    const int shown = ControlsShown(&present);
    if (touchInUse_ && TouchControls::RaceWantsThem()) {
        // With the stick shown and the fire buttons hidden, 1 < 2 shows both again. Once all are
        // shown nothing is called, which matters because ShowControls resets the joystick's touch
        // position and would undo a drag every frame.
        if (shown < present) ShowControls(true);
    } else if (shown > 0) {
        ShowControls(false);
    }
}

int TouchSwitch::ControlsShown(int* aPresent) const {
    const UiJoystick* joystick = GameData::screenJoystick.get();
    const Object* fire = FireButtons();
    *aPresent = (joystick ? 1 : 0) + (fire ? 1 : 0);
    return (joystick && joystick->object().activeSelf() ? 1 : 0) + (fire && fire->activeSelf() ? 1 : 0);
}

void TouchSwitch::ShowControls(bool aShow) {
    if (UiJoystick* joystick = GameData::screenJoystick.get()) {
        joystick->ResetTouchPosition();
        joystick->SetEnabled(aShow);
        joystick->touchEnabled = aShow;
        joystick->object().SetActive(aShow);
    }
    if (Object* fire = FireButtons()) fire->SetActive(aShow);
    // A fire button held while the controls hide is released.
    if (!aShow) {
        GameData::touchPrimaryFire = GameData::touchSecondaryFire = 0;
        GameData::touchPrimaryFireTwo = GameData::touchSecondaryFireTwo = 0;
    }
}

}  // namespace wk::game
