#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiWidget.h"

namespace wk {

namespace {

constexpr int kRingDepth = 10000;

// The walk from the root down to the object being looked at: the objects'
// transforms, and the matrices into root space worked out so far (only
// buttons need theirs, and they are few).
struct Path {
    std::vector<const Transform*> transforms;
    std::vector<Mat4> toRoot{Mat4::Identity()};  // toRoot[i]: below transforms[0..i)

    const Mat4& ToRoot() {
        while (toRoot.size() <= transforms.size()) {
            const Transform& t = *transforms[toRoot.size() - 1];
            toRoot.push_back(toRoot.back() * Mat4::TRS(t.localPosition, t.localRotation, t.localScale));
        }
        return toRoot[transforms.size()];
    }
    void Push(const Transform* t) { transforms.push_back(t); }
    void Pop() {
        transforms.pop_back();
        if (toRoot.size() > transforms.size() + 1) toRoot.resize(transforms.size() + 1);
    }
};

void Collect(Object& o, Path& path, int panelDepth, const Object* panel, std::vector<UiFocus::Candidate>& out) {
    for (Transform* ct : o.transform().Children()) {
        Object& c = ct->object();
        if (!c.activeSelf()) continue;
        path.Push(ct);
        int pd = panelDepth;
        const Object* p = panel;
        auto* w = c.GetComponent<UiWidget>();
        if (w && dynamic_cast<UiPanel*>(w) && w->enabled()) {
            pd = w->depth;
            p = &c;
        }
        if (auto* b = c.GetComponent<UiButton>(); b && b->enabled() && b->focusable && (!w || w->color.a > 0.01f)) {
            if (auto* col = c.GetComponent<UiCollider>(); col && col->enabled()) {
                Vec2 mn, mx;
                col->Box(mn, mx);
                const Mat4& m = path.ToRoot();
                Vec3 a = m.MultiplyPoint3x4({mn.x, mn.y, 0}), z = m.MultiplyPoint3x4({mx.x, mx.y, 0});
                out.push_back(
                    {b, {(a.x + z.x) * 0.5f, (a.y + z.y) * 0.5f}, {std::fabs(z.x - a.x), std::fabs(z.y - a.y)}, pd, p});
            }
        }
        Collect(c, path, pd, p, out);
        path.Pop();
    }
}

bool Holds(const std::vector<const Object*>& aList, const Object* anObject) {
    return std::find(aList.begin(), aList.end(), anObject) != aList.end();
}

// The candidate of the button; null when it is not one.
const UiFocus::Candidate* Find(const std::vector<UiFocus::Candidate>& aCandidates, const UiButton* aButton) {
    for (const UiFocus::Candidate& c : aCandidates)
        if (aButton && c.button == aButton) return &c;
    return nullptr;
}

}  // namespace

void UiFocus::Awake() {
    Object* ring = engine().CreateObject("FocusRing", &object());
    ring->layer = Layers::Interface;
    ring->AddComponent<UiPanel>();
    Object* sprite = engine().CreateObject("Ring", ring);
    sprite->layer = Layers::Interface;
    auto* s = sprite->AddComponent<UiSprite>();
    s->depth = kRingDepth;
    ringSpriteWidget_ = s;
    ring->SetActive(false);
    ring_ = ring;
}

std::vector<UiFocus::Candidate> UiFocus::Candidates() const {
    std::vector<Candidate> out;
    Path path;
    Collect(object(), path, 0, &object(), out);
    return out;
}

int UiFocus::Nearest(const std::vector<Candidate>& aCandidates, Vec2 from, Vec2 direction, const UiButton* skip) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < aCandidates.size(); ++i) {
        const Candidate& c = aCandidates[i];
        if (c.button == skip) continue;
        Vec2 d = c.centre - from;
        float along = d.x * direction.x + d.y * direction.y;
        float side = std::fabs(d.x * direction.y - d.y * direction.x);
        if (along < 1) continue;
        float score = along + 2 * side;
        if (score < bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    return best;
}

void UiFocus::Focus(UiButton* aButton) {
    if (UiButton* old = focused_.get(); old && old != aButton) old->PointerExit();
    focused_ = aButton;
    if (aButton) aButton->PointerEnter();
}

UiButton* UiFocus::Default(const std::vector<Candidate>& aCandidates) const {
    if (aCandidates.empty()) return nullptr;
    auto leadsBack = [this](const Candidate& c) {
        return !backName.empty() && c.button->object().name.find(backName) != std::string::npos;
    };
    // A panel that just came up: its main button, else its first one that
    // does not lead back (the top panel's, when several came up).
    if (!settled_) {
        const Candidate *main = nullptr, *first = nullptr;
        for (const Candidate& c : aCandidates) {
            if (!Holds(newPanels_, c.panel)) continue;
            if (c.button->focusFirst && (!main || c.panelDepth > main->panelDepth)) main = &c;
            if (!leadsBack(c) && (!first || c.panelDepth > first->panelDepth)) first = &c;
        }
        if (main) return main->button;
        if (first) return first->button;
    }
    // Where the focus was (its button gone, say after a press), else the
    // first button that does not lead back.
    if (hadFocus_) {
        const Candidate* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const Candidate& c : aCandidates) {
            Vec2 d = c.centre - lastCentre_;
            float distance = d.x * d.x + d.y * d.y;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = &c;
            }
        }
        return best->button;
    }
    for (const Candidate& c : aCandidates)
        if (!leadsBack(c)) return c.button;
    return aCandidates.front().button;
}

bool UiFocus::PanelsCameUp(const std::vector<Candidate>& aCandidates) {
    std::vector<const Object*> now, came;
    for (const Candidate& c : aCandidates) {
        if (Holds(now, c.panel)) continue;
        now.push_back(c.panel);
        if (!Holds(panels_, c.panel)) came.push_back(c.panel);
    }
    panels_ = std::move(now);
    if (came.empty()) return false;
    newPanels_ = std::move(came);
    settled_ = false;
    return true;
}

void UiFocus::FollowNewPanels(const std::vector<Candidate>& aCandidates) {
    if (settled_) return;
    const Candidate* main = nullptr;
    for (const Candidate& c : aCandidates)
        if (c.button->focusFirst && Holds(newPanels_, c.panel) && (!main || c.panelDepth > main->panelDepth)) main = &c;
    if (main) {
        // Also a main button its panel marks a frame late (when it dresses its buttons).
        if (main->button != focused_.get()) Focus(main->button);
        return;
    }
    // A focus on a panel that was there before stays (a strip coming up beside it).
    const Candidate* at = Find(aCandidates, focused_.get());
    if (!at || Holds(newPanels_, at->panel)) {
        UiButton* first = Default(aCandidates);
        if (first != focused_.get()) Focus(first);
    }
}

bool UiFocus::Move(Vec2 direction) {
    std::vector<Candidate> all = Candidates();
    if (all.empty()) return false;
    const Candidate* current = Find(all, focused_.get());
    if (!current) {
        Focus(Default(all));
        return true;
    }
    int next = Nearest(all, current->centre, direction, current->button);
    if (next < 0) return false;
    Focus(all[size_t(next)].button);
    return true;
}

bool UiFocus::PressFocused() {
    UiButton* b = focused_.get();
    if (!b) return false;
    for (const Candidate& c : Candidates())
        if (c.button == b) {
            b->PointerDown();
            // The press may have switched panels and hidden the button.
            if (focused_.get() == b) b->PointerUp();
            return true;
        }
    return false;
}

bool UiFocus::PressBack() {
    UiButton* back = nullptr;
    int depth = std::numeric_limits<int>::min();
    for (const Candidate& c : Candidates())
        if (!backName.empty() && c.button->object().name.find(backName) != std::string::npos && c.panelDepth > depth) {
            back = c.button;
            depth = c.panelDepth;
        }
    if (!back) return false;
    back->PointerDown();
    back->PointerUp();
    return true;
}

Vec2 UiFocus::ReadDirection() const {
    const Input* in = engine().Get<Input>();
    if (!in) return {};
    Vec2 d;
    if (in->GetKey("left")) d.x -= 1;
    if (in->GetKey("right")) d.x += 1;
    if (in->GetKey("up")) d.y += 1;
    if (in->GetKey("down")) d.y -= 1;
    for (int slot = 0; slot < Input::kMaxControllers; ++slot) {
        if (!in->ControllerConnected(slot)) continue;
        if (in->GetControllerButton(slot, ControllerButton::DpadLeft)) d.x -= 1;
        if (in->GetControllerButton(slot, ControllerButton::DpadRight)) d.x += 1;
        if (in->GetControllerButton(slot, ControllerButton::DpadUp)) d.y += 1;
        if (in->GetControllerButton(slot, ControllerButton::DpadDown)) d.y -= 1;
        float x = in->GetControllerAxis(slot, ControllerAxis::LeftX), y = in->GetControllerAxis(slot, ControllerAxis::LeftY);
        if (std::fabs(x) > stickThreshold && std::fabs(x) >= std::fabs(y)) d.x += x > 0 ? 1 : -1;
        // Pads report the stick's y downwards.
        else if (std::fabs(y) > stickThreshold) d.y += y > 0 ? -1 : 1;
    }
    // One axis at a time: the stronger one.
    if (d.x != 0 && d.y != 0) d = std::fabs(d.x) >= std::fabs(d.y) ? Vec2{d.x, 0} : Vec2{0, d.y};
    return {d.x > 0 ? 1.0f : d.x < 0 ? -1.0f : 0.0f, d.y > 0 ? 1.0f : d.y < 0 ? -1.0f : 0.0f};
}

void UiFocus::LateUpdate() {
    const Input* in = engine().Get<Input>();
    std::vector<Candidate> all = Candidates();
    const bool cameUp = PanelsCameUp(all);
    if (!in || all.empty()) {
        PlaceRing(all);
        heldDirection_ = {};
        return;
    }
    const UiButton* focusBefore = focused_.get();
    FollowNewPanels(all);
    // Pointers take over from the keys.
    if (in->TouchCount() > 0 || (in->MousePosition().x != lastMouse_.x || in->MousePosition().y != lastMouse_.y))
        ringShown_ = false;
    lastMouse_ = in->MousePosition();

    bool pressKey = in->GetKeyDown("return") || in->GetKeyDown("enter") || in->GetKeyDown("space");
    bool backKey = in->GetKeyDown("escape");
    for (int slot = 0; slot < Input::kMaxControllers; ++slot) {
        pressKey |= in->GetControllerButtonDown(slot, ControllerButton::A);
        backKey |= in->GetControllerButtonDown(slot, ControllerButton::B);
    }

    const Vec2 dir = ReadDirection();
    const bool pushed = dir.x != 0 || dir.y != 0;
    bool step = false;
    if (dir.x != heldDirection_.x || dir.y != heldDirection_.y) {
        heldDirection_ = dir;
        heldFor_ = 0;
        nextRepeat_ = repeatDelay;
        holdSpent_ = false;
        step = pushed;
    } else if (pushed && !holdSpent_) {
        heldFor_ += Time::unscaledDeltaTime();
        if (heldFor_ >= nextRepeat_) {
            step = true;
            nextRepeat_ += repeatInterval;
        }
    }
    if (cameUp) {
        // A key brought the panel up: the ring shows where the keys go on.
        if (in->AnyKeyDown() || pressKey || backKey || step) ringShown_ = true;
        // What went down or is held now was meant for the panel before.
        holdSpent_ = pushed;
        step = pressKey = backKey = false;
    }
    if (step || pressKey || backKey) settled_ = true;

    if (step || pressKey) {
        if (!Find(all, focused_.get())) {
            // No focus yet: the key shows where it starts, without acting.
            ringShown_ = true;
            Focus(Default(all));
            step = pressKey = false;
        } else if (!ringShown_) {
            // An arrow first shows the ring; Enter presses what it would show.
            ringShown_ = true;
            step = false;
        }
    }
    if (step) Move(dir);
    if (pressKey) PressFocused();
    if (backKey) PressBack();
    // A press may have brought up the next panel: the focus moves to it now.
    // Without a key acting or the focus moving the tree is as it was.
    if (step || pressKey || backKey || focused_.get() != focusBefore) all = Candidates();
    if (PanelsCameUp(all)) {
        holdSpent_ = pushed;
        FollowNewPanels(all);
    }
    PlaceRing(all);
}

void UiFocus::PlaceRing(const std::vector<Candidate>& aCandidates) {
    Object* ring = ring_.get();
    if (!ring) return;
    const Candidate* at = Find(aCandidates, focused_.get());
    if (at) {
        lastCentre_ = at->centre;
        hadFocus_ = true;
    } else if (focused_ && hadFocus_) {
        // The focused button went (its panel closed): the nearest one takes over.
        bool ring = ringShown_;
        Focus(Default(aCandidates));
        ringShown_ = ring;
        at = Find(aCandidates, focused_.get());
        if (at) lastCentre_ = at->centre;
    }
    const bool show = ringShown_ && at;
    if (ring->activeSelf() != show) ring->SetActive(show);
    if (!show) return;
    if (auto* panel = ring->GetComponent<UiPanel>()) panel->depth = at->panelDepth;
    ring->transform().localPosition = {at->centre.x, at->centre.y, 0};
    if (UiSprite* s = ringSpriteWidget_.get()) {
        if (s->spriteName() != ringSprite) s->SetSprite(ringSprite);
        s->size = {at->size.x + 2 * ringMargin, at->size.y + 2 * ringMargin};
    }
}

}  // namespace wk
