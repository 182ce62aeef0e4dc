/*
 * Lets one pointer at a time hold the stick and turns its position into an offset from the centre.
 * Each Update first settles who holds it in HandlePointers and then places the knob, so the knob
 * shows this frame's state. The optional pointer_ carries that state: empty means free, otherwise
 * it is a finger id or kMousePointer. While it is set, touch_ holds the clamped offset in local
 * units, and axis() divides it by the radius.
 */
#include "engine/ui/UiJoystick.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"

namespace wk {

Vec2 UiJoystick::axis() const {
    // A knob offset of (40, 0) with a radius of 80 reads as (0.5, 0). The radius test prevents a
    // division by zero; a held stick without a radius falls through to the feed.
    if (pointer_ && radius > 0) return touch_ / radius;
    if (!HasAxisFeed()) return {};
    const auto* in = engine().Get<Input>();
    if (!in) return {};
    auto read = [in](const std::string& name) { return name.empty() ? 0.0f : std::clamp(in->GetAxis(name), -1.0f, 1.0f); };
    return {read(feedHorizontal), read(feedVertical)};
}

void UiJoystick::ResetTouchPosition() {
    pointer_.reset();
    touch_ = {};
    if (Object* k = Knob()) {
        Vec3& p = k->transform().localPosition;
        p = {0, 0, p.z};
    }
}

void UiJoystick::SetAxisFeed(std::string aHorizontal, std::string aVertical) {
    feedHorizontal = std::move(aHorizontal);
    feedVertical = std::move(aVertical);
}

void UiJoystick::ClearAxisFeed() {
    feedHorizontal.clear();
    feedVertical.clear();
}

Object* UiJoystick::Knob() {
    // The child is looked up on first need and kept; while none is found, each call searches
    // again.
    if (!knob) knob = object().FindChild("Knob");
    return knob.get();
}

void UiJoystick::OnDisable() { ResetTouchPosition(); }

bool UiJoystick::InArea(Vec2 p) const {
    Vec2 mn{-radius, -radius}, mx{radius, radius};
    // A disabled collider counts as absent, so the widget's rectangle decides. The initial square
    // stays in force only when neither is there. Points exactly on the border are inside.
    if (const auto* c = object().GetComponent<UiCollider>(); c && c->enabled())
        c->Box(mn, mx);
    else if (const auto* w = object().GetComponent<UiWidget>()) {
        mn = w->LocalMin();
        mx = w->LocalMax();
    }
    return p.x >= mn.x && p.y >= mn.y && p.x <= mx.x && p.y <= mx.y;
}

UiRoot* UiJoystick::FindRoot() const {
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (auto* r = t->object().GetComponent<UiRoot>()) return r;
    return nullptr;
}

Vec2 UiJoystick::ScreenToLocal(const UiRoot& root, Vec2 screen) const {
    Vec2 canvas = root.pointerMapping().ScreenToCanvas(screen);
    std::vector<const Transform*> chain;
    // The chain runs from this object up to, but not including, the root, because canvas points
    // are already in the root's space. Multiplying it from the outermost parent inwards gives
    // local to root, and the inverse takes the point back.
    for (const Transform* t = &transform(); t && t != &root.transform(); t = t->Parent()) chain.push_back(t);
    Mat4 toRoot = Mat4::Identity();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        toRoot = toRoot * Mat4::TRS((*it)->localPosition, (*it)->localRotation, (*it)->localScale);
    Vec3 local = toRoot.Inverse().MultiplyPoint3x4({canvas.x, canvas.y, 0});
    return {local.x, local.y};
}

void UiJoystick::Follow(Vec2 local) {
    float length = local.Length();
    // With a radius of 80, the point (120, 160) has length 200, is scaled by 0.4 and becomes (48,
    // 64), which keeps its direction.
    touch_ = length > radius && length > 0 ? local * (radius / length) : local;
}

void UiJoystick::HandlePointers() {
    const auto* in = engine().Get<Input>();
    const UiRoot* root = FindRoot();
    if (!in || !root || !touchEnabled) {
        if (pointer_) ResetTouchPosition();
        return;
    }
    if (pointer_ && *pointer_ != kMousePointer) {
        const Touch* held = nullptr;
        for (const Touch& t : in->Touches())
            if (t.fingerId == *pointer_) held = &t;
        // A finger that has vanished from the list counts as lifted, even if its Ended phase was
        // not seen.
        if (!held || held->phase == TouchPhase::Ended)
            ResetTouchPosition();
        else
            Follow(ScreenToLocal(*root, held->position));
        return;
    }
    if (pointer_) {  // the mouse
        // Any touch takes the stick away from the mouse.
        if (in->TouchCount() > 0 || !in->GetMouseButton(0) || in->GetMouseButtonUp(0))
            ResetTouchPosition();
        else
            Follow(ScreenToLocal(*root, in->MousePosition()));
        return;
    }
    for (const Touch& t : in->Touches()) {
        // Only a touch that begins this frame can take the stick, so a finger sliding in from
        // outside does not.
        if (t.phase != TouchPhase::Began) continue;
        Vec2 local = ScreenToLocal(*root, t.position);
        if (!InArea(local)) continue;
        pointer_ = t.fingerId;
        Follow(local);
        return;
    }
    if (in->TouchCount() == 0 && in->GetMouseButtonDown(0)) {
        Vec2 local = ScreenToLocal(*root, in->MousePosition());
        if (!InArea(local)) return;
        pointer_ = kMousePointer;
        Follow(local);
    }
}

void UiJoystick::PlaceKnob() {
    Object* k = Knob();
    if (!k) return;
    // With neither a pointer nor a feed, axis() is zero and the knob rests at the centre.
    Vec2 offset = pointer_ ? touch_ : axis() * radius;
    Vec3& p = k->transform().localPosition;
    p = {offset.x, offset.y, p.z};
}

void UiJoystick::Update() {
    HandlePointers();
    PlaceKnob();
}

}  // namespace wk
