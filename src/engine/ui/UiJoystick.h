#pragma once
// An on-screen stick with a two-dimensional axis, each coordinate in -1..1.
//
// A touch that begins inside its area takes the stick (the left mouse
// button does too while no finger is down); dragging moves the knob to the
// pointer, held within `radius` of the centre, and the axis reads the
// knob's offset over the radius; lifting returns the knob to the centre.
// The area is the box of the object's enabled collider, else its widget's
// rectangle, else a square of ±radius. Pointers are read in the space of
// the interface root above the object; with no root only the feed works.
//
// The axis feed: with feed names set, whenever no pointer holds the stick
// the axis reads those named input axes (keyboard and controller), whether
// the stick is shown, enabled or not, so a driver can read the stick on
// every device. The knob shows the fed value while the object is active.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace wk {

class UiRoot;

class UiJoystick : public Behaviour {
public:
    float radius = 80;         // knob travel in the object's own units
    bool touchEnabled = true;  // cleared: pointers are ignored and a held one dropped
    Ref<Object> knob;          // moved to the knob offset; when empty: the child "Knob", if any
    std::string feedHorizontal, feedVertical;  // named input axes; empty: no feed

    // The stick's value: the held pointer's, else the feed's, else (0, 0).
    Vec2 axis() const;
    // The knob offset from the centre in local units (within radius).
    Vec2 touchPosition() const { return touch_; }
    bool held() const { return pointer_.has_value(); }
    // Drops any held pointer and puts the knob at the centre.
    void ResetTouchPosition();

    void SetAxisFeed(std::string aHorizontal, std::string aVertical);
    void ClearAxisFeed();
    bool HasAxisFeed() const { return !feedHorizontal.empty() || !feedVertical.empty(); }

    // Each frame: takes, follows or drops the pointer, then places the knob.
    void Update() override;
    // Disabled or hidden: the held pointer is dropped.
    void OnDisable() override;

    // Whether a point in the object's own space lies in its area.
    bool InArea(Vec2 local) const;

private:
    static constexpr int64_t kMousePointer = INT64_MIN;

    UiRoot* FindRoot() const;
    Object* Knob();
    // A screen point (input's window units) in the object's own space.
    Vec2 ScreenToLocal(const UiRoot& root, Vec2 screen) const;
    void Follow(Vec2 local);
    void HandlePointers();
    void PlaceKnob();

    std::optional<int64_t> pointer_;
    Vec2 touch_;
};

}  // namespace wk
