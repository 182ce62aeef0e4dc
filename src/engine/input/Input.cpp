/*
 * Collects device changes as they arrive and publishes them once per frame. Setters for keys,
 * buttons, text, scroll and touches write raw or pending state, and Roll moves that into the view
 * the Get calls read, so button answers hold still between two rolls however many events come in.
 * Controller axis values and the mouse position skip this step and read back at once. Keys, mouse
 * buttons and controller buttons share ButtonState for their edges, and controllers live in a
 * fixed array of slots that are reused after a detach.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace wk {
namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < Input::kMaxControllers; }

}  // namespace

// One state per key code, so a code from KeyNames indexes keys_ directly.
Input::Input() : keys_(static_cast<size_t>(KeyNames::Count())) {}

void Input::BeginFrame() {
    // Unscaled time keeps axis smoothing running while timeScale is 0. Without an active engine
    // the edges and text still roll, but no time passes for the axes.
    Roll(Engine::HasActive() ? Engine::Active().time().unscaledDeltaTime : 0.0f);
}

void Input::Roll(float dt) {
    for (ButtonState& k : keys_) k.Roll();
    for (ButtonState& b : mouse_) b.Roll();
    for (Controller& c : controllers_)
        for (ButtonState& b : c.buttons) b.Roll();
    text_ = std::move(pendingText_);
    // A moved-from string has an unspecified value, so it must be cleared before new text is
    // appended.
    pendingText_.clear();
    scroll_ = pendingScroll_;
    pendingScroll_ = {};

    // Touches whose end was reported by the previous roll go first, so Ended is visible for
    // exactly one frame.
    std::erase_if(touchTracks_, [](const TouchTrack& t) { return t.reportedEnded; });
    touches_.clear();
    for (TouchTrack& t : touchTracks_) {
        Touch touch;
        touch.fingerId = t.fingerId;
        touch.position = t.position;
        // Several moves between rolls add up: from x = 10 to 12 and then to 15 reads as one delta
        // of 5.
        touch.deltaPosition = t.position - t.rolledPosition;
        // Began is tested before ended, so a quick tap reports Began now and leaves its ended flag
        // for the next roll. Testing the other way round would lose the start of the touch.
        if (t.began) {
            touch.phase = TouchPhase::Began;
            t.began = false;
        } else if (t.ended) {
            touch.phase = TouchPhase::Ended;
            t.reportedEnded = true;
        } else {
            // The comparison is exact, so the smallest change counts as Moved. A finger that moved
            // away and came back to the same spot between rolls is Stationary.
            touch.phase = touch.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        t.rolledPosition = t.position;
        touches_.push_back(touch);
    }

    // Axes step last, once keys and controller buttons hold this frame's view.
    for (auto& [name, axis] : axes_) UpdateAxis(axis, dt);
}

void Input::ReleaseAll() {
    // Set(false) records a release only for a key that is down, so idle keys give no false
    // GetKeyUp. Touches are left alone.
    for (ButtonState& k : keys_) k.Set(false);
    for (ButtonState& b : mouse_) b.Set(false);
    for (Controller& c : controllers_)
        for (ButtonState& b : c.buttons) b.Set(false);
}

void Input::ReportUnknown(const std::string& what) const {
    // insert() reports whether the message is new, so a lookup repeated in each frame logs once.
    // The set is mutable because the const getters end up here.
    if (reported_.insert(what).second) Log::Error("Input: " + what);
}

// ---------------------------------------------------------------- keys

const ButtonState* Input::Key(std::string_view name) const {
    int code = KeyNames::Code(name);
    if (code < 0) {
        ReportUnknown("unknown key name \"" + std::string(name) + "\"");
        return nullptr;
    }
    // keys_ keeps the size set in the constructor, so the pointer stays valid as long as this
    // object does.
    return &keys_[static_cast<size_t>(code)];
}

bool Input::GetKey(std::string_view name) const {
    const ButtonState* k = Key(name);
    return k && k->held;
}
bool Input::GetKeyDown(std::string_view name) const {
    const ButtonState* k = Key(name);
    return k && k->down;
}
bool Input::GetKeyUp(std::string_view name) const {
    const ButtonState* k = Key(name);
    return k && k->up;
}
bool Input::AnyKey() const {
    // Looks at the keyboard only; mouse and controller buttons do not count.
    return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.held; });
}
bool Input::AnyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.down; });
}

void Input::SetKey(std::string_view name, bool down) {
    int code = KeyNames::Code(name);
    if (code < 0) ReportUnknown("unknown key name \"" + std::string(name) + "\"");
    else SetKey(code, down);
}

void Input::SetKey(int code, bool down) {
    // A code outside the table is dropped without a log entry, unlike an unknown name.
    if (code >= 0 && code < static_cast<int>(keys_.size())) keys_[static_cast<size_t>(code)].Set(down);
}

// Pieces that arrive within one frame are joined in order: "a" and then "b" read as "ab".
void Input::InjectText(std::string_view utf8) { pendingText_.append(utf8); }

// ---------------------------------------------------------------- mouse

const ButtonState* Input::MouseButton(int button) const {
    return button >= 0 && button < kMouseButtons ? &mouse_[button] : nullptr;
}
bool Input::GetMouseButton(int button) const {
    const ButtonState* b = MouseButton(button);
    return b && b->held;
}
bool Input::GetMouseButtonDown(int button) const {
    const ButtonState* b = MouseButton(button);
    return b && b->down;
}
bool Input::GetMouseButtonUp(int button) const {
    const ButtonState* b = MouseButton(button);
    return b && b->up;
}
void Input::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < kMouseButtons) mouse_[button].Set(down);
    mouseSeen_ = true;
}

void Input::SetWindowSize(int width, int height) {
    screenWidth_ = std::max(width, 0);
    screenHeight_ = std::max(height, 0);
}

// ---------------------------------------------------------------- touches

Input::TouchTrack* Input::LiveTouch(int64_t fingerId) {
    // Ended tracks are skipped because a finger id can come down again while its previous touch
    // still waits to report its end. The two then exist side by side as separate tracks.
    for (auto it = touchTracks_.rbegin(); it != touchTracks_.rend(); ++it)
        if (it->fingerId == fingerId && !it->ended) return &*it;
    return nullptr;
}

void Input::TouchDown(int64_t fingerId, Vec2 position) {
    if (TouchTrack* t = LiveTouch(fingerId)) {  // a repeated down moves it
        t->position = position;
        return;
    }
    // The start is stored as the rolled position too, so the first delta counts from where the
    // finger landed.
    touchTracks_.push_back({fingerId, position, position});
}

void Input::TouchMove(int64_t fingerId, Vec2 position) {
    if (TouchTrack* t = LiveTouch(fingerId)) t->position = position;
}

void Input::TouchUp(int64_t fingerId, Vec2 position) {
    // An up for a finger with no live touch is ignored. The track stays in the list until Roll has
    // reported its end.
    if (TouchTrack* t = LiveTouch(fingerId)) {
        t->position = position;
        t->ended = true;
    }
}

// ---------------------------------------------------------------- controllers

int Input::AttachController(int deviceId, std::string name, void* handle) {
    // A device that is already attached keeps its slot, and the name and handle passed now are not
    // stored.
    if (int slot = ControllerSlot(deviceId); slot >= 0) return slot;
    for (int slot = 0; slot < kMaxControllers; ++slot) {
        Controller& c = controllers_[slot];
        if (c.connected) continue;
        // Clears the button states and name left by the slot's former device.
        c = Controller{};
        c.connected = true;
        c.deviceId = deviceId;
        c.handle = handle;
        c.name = std::move(name);
        return slot;
    }
    return -1;
}

void* Input::DetachController(int deviceId) {
    int slot = ControllerSlot(deviceId);
    if (slot < 0) return nullptr;
    Controller& c = controllers_[slot];
    // The slot gives up the handle here, so closing it is left to the caller.
    void* handle = c.handle;
    c.connected = false;
    c.handle = nullptr;
    for (float& a : c.axes) a = 0;
    for (ButtonState& b : c.buttons) b.Set(false);  // released at the next roll
    return handle;
}

// The connected test matters because a freed slot still holds its old device id.
int Input::ControllerSlot(int deviceId) const {
    for (int slot = 0; slot < kMaxControllers; ++slot)
        if (controllers_[slot].connected && controllers_[slot].deviceId == deviceId) return slot;
    return -1;
}

int Input::ControllerDeviceId(int slot) const { return ControllerConnected(slot) ? controllers_[slot].deviceId : -1; }

bool Input::ControllerConnected(int slot) const { return ValidSlot(slot) && controllers_[slot].connected; }

const std::string& Input::ControllerName(int slot) const {
    // A static string outlives the call, so a reference to it can be returned for a slot without a
    // controller.
    static const std::string none;
    return ControllerConnected(slot) ? controllers_[slot].name : none;
}

int Input::ControllerCount() const {
    int n = 0;
    for (const Controller& c : controllers_) n += c.connected ? 1 : 0;
    return n;
}

void Input::SetControllerAxis(int slot, ControllerAxis axis, float value) {
    int a = static_cast<int>(axis);
    if (!ControllerConnected(slot) || a < 0 || a >= static_cast<int>(ControllerAxis::Count)) return;
    // Triggers have no negative side: -0.2 is stored as 0 for a trigger but stays -0.2 for a
    // stick.
    bool trigger = axis == ControllerAxis::TriggerLeft || axis == ControllerAxis::TriggerRight;
    controllers_[slot].axes[a] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::SetControllerButton(int slot, ControllerButton button, bool down) {
    int b = static_cast<int>(button);
    if (ControllerConnected(slot) && b >= 0 && b < static_cast<int>(ControllerButton::Count))
        controllers_[slot].buttons[b].Set(down);
}

float Input::ApplyDeadZone(float value, float deadZone) {
    float magnitude = std::fabs(value);
    if (deadZone <= 0) return value;
    // Returning 0 for a dead zone of 1 or more also keeps the division below away from zero.
    if (magnitude <= deadZone || deadZone >= 1) return 0;
    // Rescaling avoids a jump at the edge of the zone: with a dead zone of 0.2, a value of -0.6
    // gives (0.6 - 0.2) / 0.8 = 0.5, returned as -0.5. Full deflection still reaches 1.
    float scaled = std::min((magnitude - deadZone) / (1 - deadZone), 1.0f);
    return value < 0 ? -scaled : scaled;
}

float Input::GetControllerAxisRaw(int slot, ControllerAxis axis) const {
    int a = static_cast<int>(axis);
    if (!ControllerConnected(slot) || a < 0 || a >= static_cast<int>(ControllerAxis::Count)) return 0;
    return controllers_[slot].axes[a];
}

float Input::GetControllerAxis(int slot, ControllerAxis axis) const {
    return ApplyDeadZone(GetControllerAxisRaw(slot, axis), controllerDeadZone_);
}

const ButtonState* Input::ControllerButtonState(int slot, ControllerButton button) const {
    int b = static_cast<int>(button);
    // Checks the slot range but not the connection, so the releases set by DetachController can
    // still be read after the next roll.
    if (!ValidSlot(slot) || b < 0 || b >= static_cast<int>(ControllerButton::Count)) return nullptr;
    return &controllers_[slot].buttons[b];
}
bool Input::GetControllerButton(int slot, ControllerButton button) const {
    const ButtonState* b = ControllerButtonState(slot, button);
    return b && b->held;
}
bool Input::GetControllerButtonDown(int slot, ControllerButton button) const {
    const ButtonState* b = ControllerButtonState(slot, button);
    return b && b->down;
}
bool Input::GetControllerButtonUp(int slot, ControllerButton button) const {
    const ButtonState* b = ControllerButtonState(slot, button);
    return b && b->up;
}

}  // namespace wk
