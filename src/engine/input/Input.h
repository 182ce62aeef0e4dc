#pragma once
// The input service: keys by name, typed text, mouse, touches, game
// controllers and named axes, as a stable view of one frame.
//
// Device changes (SDL events through HandleSdlEvent, or injected ones: SetKey,
// InjectText, TouchDown, ...) are collected as they arrive and take effect at
// the next BeginFrame, which rolls the frame: keys that went down or were
// released since the previous frame read so for exactly this frame, typed text
// is this frame's, and the named axes take one step of their smoothing.
// Axis overrides take effect at once.
//
// Coordinates are window units with y up from the bottom edge.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/AxisSpec.h"
#include "engine/input/ButtonState.h"
#include "engine/input/KeyNames.h"

union SDL_Event;  // see SdlEvents.h

namespace wk {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input : public Service {
public:
    static constexpr int kMaxControllers = 4;
    static constexpr int kMouseButtons = 5;  // 0 left, 1 right, 2 middle, 3 and 4 extra

    Input();

    // Rolls the frame with the active engine's unscaled frame time.
    void BeginFrame() override;
    // Rolls the frame: key edges, text, touches, controller buttons, then one
    // step of every named axis over `dt` seconds.
    void Roll(float dt);
    // Releases every key and button (focus lost); seen at the next roll.
    void ReleaseAll();
    // Translates one SDL event (keyboard, text, mouse, finger, controller,
    // window size and focus); defined in SdlEvents.cpp.
    void HandleSdlEvent(const SDL_Event& event);

    // --- keys by name (see KeyNames; case-insensitive). An unknown name
    // reads false and is logged once as an error.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;
    void SetKey(std::string_view name, bool down);
    void SetKey(int code, bool down);

    // --- typed text of this frame, UTF-8; Return adds "\n", Backspace "\b".
    const std::string& InputString() const { return text_; }
    void InjectText(std::string_view utf8);

    // --- mouse
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    void SetMouseButton(int button, bool down);
    Vec2 MousePosition() const { return mousePosition_; }
    void SetMousePosition(Vec2 position) {
        mousePosition_ = position;
        mouseSeen_ = true;
    }
    // Whether a mouse has reported anything yet (none does in headless runs).
    bool MouseSeen() const { return mouseSeen_; }
    // Wheel movement of this frame (y > 0: away from the user).
    Vec2 MouseScrollDelta() const { return scroll_; }
    void AddMouseScroll(Vec2 delta) { pendingScroll_ += delta; }

    // --- window size in the units of the positions above
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetWindowSize(int width, int height);

    // --- touches of this frame, in the order they began. A touch that began
    // and ended between two frames reads Began, then Ended the next frame;
    // an Ended touch is gone the frame after.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    void TouchDown(int64_t fingerId, Vec2 position);
    void TouchMove(int64_t fingerId, Vec2 position);
    void TouchUp(int64_t fingerId, Vec2 position);

    // --- game controllers, by slot 0..kMaxControllers-1 in connection order.
    // Stick y axes read up as positive; triggers read 0..1.
    // Takes the first free slot for a device (any caller-chosen id; SDL's
    // instance id for real pads); -1 when all are taken. `handle` is kept
    // for the caller (the SDL layer closes it on detach).
    int AttachController(int deviceId, std::string name, void* handle = nullptr);
    // Frees the device's slot and returns its handle (nullptr if unknown).
    void* DetachController(int deviceId);
    int ControllerSlot(int deviceId) const;  // -1 when not attached
    int ControllerDeviceId(int slot) const;  // -1 for a free slot
    bool ControllerConnected(int slot) const;
    const std::string& ControllerName(int slot) const;
    int ControllerCount() const;
    void SetControllerAxis(int slot, ControllerAxis axis, float value);
    void SetControllerButton(int slot, ControllerButton button, bool down);
    // With the controller dead zone applied (inside it 0, outside rescaled).
    float GetControllerAxis(int slot, ControllerAxis axis) const;
    float GetControllerAxisRaw(int slot, ControllerAxis axis) const;
    bool GetControllerButton(int slot, ControllerButton button) const;
    bool GetControllerButtonDown(int slot, ControllerButton button) const;
    bool GetControllerButtonUp(int slot, ControllerButton button) const;
    void SetControllerDeadZone(float deadZone) { controllerDeadZone_ = deadZone; }
    float ControllerDeadZone() const { return controllerDeadZone_; }

    // --- named axes. Defining a name again replaces it (its value restarts
    // at 0). Reading an unknown name gives 0 and logs one error.
    void DefineAxis(const AxisSpec& spec);
    bool HasAxis(const std::string& name) const;
    const AxisSpec* FindAxis(const std::string& name) const;
    void ClearAxes();
    // Smoothed key value or controller value, whichever is stronger.
    float GetAxis(const std::string& name) const;
    // Keys as -1/0/1 without smoothing, or the controller value.
    float GetAxisRaw(const std::string& name) const;
    // The axis's positive keys and buttons (or a non-zero override).
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    // Makes GetAxis and GetAxisRaw read `value` (any name, defined or not)
    // until cleared; the button view follows at the next roll.
    void SetAxisOverride(const std::string& name, float value);
    void ClearAxisOverride(const std::string& name);
    void ClearAxisOverrides();

    // --- whether the pointer is over an interface widget, as the interface
    // toolkit reports it through its probe (false without one).
    void SetPointerOverUiProbe(std::function<bool()> probe) { uiProbe_ = std::move(probe); }
    bool PointerOverUi() const { return uiProbe_ ? uiProbe_() : false; }

    // dead-zone shaping of a controller value.
    static float ApplyDeadZone(float value, float deadZone);

private:
    struct Controller {
        bool connected = false;
        int deviceId = 0;
        void* handle = nullptr;
        std::string name;
        float axes[static_cast<int>(ControllerAxis::Count)] = {};
        ButtonState buttons[static_cast<int>(ControllerButton::Count)];
    };
    struct TouchTrack {
        int64_t fingerId;
        Vec2 position;
        Vec2 rolledPosition;
        bool began = true;         // not yet reported
        bool ended = false;        // lifted, not yet reported
        bool reportedEnded = false;
    };
    struct AxisState {
        AxisSpec spec;
        bool defined = false;
        float keyValue = 0;  // smoothed key part
        float value = 0;     // what GetAxis reads
        float raw = 0;
        std::optional<float> override;
        ButtonState button;
        std::vector<int> positiveKeys, negativeKeys;
    };

    const ButtonState* Key(std::string_view name) const;
    const ButtonState* MouseButton(int button) const;
    const ButtonState* ControllerButtonState(int slot, ControllerButton button) const;
    const AxisState* Axis(const std::string& name) const;
    void UpdateAxis(AxisState& axis, float dt);
    // The strongest controller value for the spec, dead zone applied.
    float ControllerValue(const AxisSpec& spec) const;
    bool ControllerHeld(const AxisSpec& spec, ControllerButton button) const;
    TouchTrack* LiveTouch(int64_t fingerId);
    void ReportUnknown(const std::string& what) const;

    std::vector<ButtonState> keys_;
    std::string text_, pendingText_;
    ButtonState mouse_[kMouseButtons];
    Vec2 mousePosition_, scroll_, pendingScroll_;
    bool mouseSeen_ = false;
    int screenWidth_ = 1280, screenHeight_ = 720;
    std::vector<TouchTrack> touchTracks_;
    std::vector<Touch> touches_;
    Controller controllers_[kMaxControllers];
    float controllerDeadZone_ = 0.15f;
    std::unordered_map<std::string, AxisState> axes_;
    std::function<bool()> uiProbe_;
    mutable std::set<std::string> reported_;
};

}  // namespace wk
