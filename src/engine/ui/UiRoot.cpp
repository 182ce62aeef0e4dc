/*
 * Runs an interface tree: it places anchored objects, turns pointers into button events and builds
 * the sorted draw list. Drawing and hit testing both go through Walk, which gives every active
 * object its matrix to root space, its inherited alpha and its sort key, so what is drawn on top
 * is also what is hit first. Two mappings are kept, one for screen pixels and one for input's
 * window units. The draw list is rebuilt on request or when a stale one is read.
 */
#include "engine/ui/UiRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiAnchor.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWidget.h"

namespace wk {

namespace {
// The far plane lies at twice this distance, which puts the root's own plane in the middle of the
// camera's range.
constexpr float kCameraDistance = 500;

Mat4 LocalMatrix(const Transform& t) { return Mat4::TRS(t.localPosition, t.localRotation, t.localScale); }

// Screen pixels per local unit of a widget: the mapping scale times the
// widget's scale in root space.
float UnitScale(const Mat4& toRoot) {
    // The lengths of the matrix's first two columns are the scales along x and y, whatever the
    // rotation about z. The larger one wins: scales of 2 and 1 give 2.
    float sx = std::sqrt(toRoot(0, 0) * toRoot(0, 0) + toRoot(1, 0) * toRoot(1, 0));
    float sy = std::sqrt(toRoot(0, 1) * toRoot(0, 1) + toRoot(1, 1) * toRoot(1, 1));
    return std::max(sx, sy);
}
}  // namespace

void UiRoot::Awake() {
    object().layer = Layers::Interface;
    UiSystem::Of(engine()).Register(*this);

    Object* cam = engine().CreateObject("UiCamera", &object());
    cam->layer = Layers::Interface;
    cam->transform().localPosition = {0, 0, -kCameraDistance};
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->nearClipPlane = 1;
    c->farClipPlane = kCameraDistance * 2;
    // Clearing depth alone keeps the picture already drawn behind the interface.
    c->clearFlags = ClearFlags::DepthOnly;
    c->cullingMask = static_cast<uint32_t>(Layers::Mask(Layers::Interface));
    c->depth = 100;
    camera_ = c;
    if (!object().GetComponent<UiRenderer>()) object().AddComponent<UiRenderer>();
    if (auto* in = engine().Get<Input>()) {
        // The probe captures the system and not this root, so it does not depend on this root
        // staying alive.
        UiSystem* system = &UiSystem::Of(engine());
        in->SetPointerOverUiProbe([system] { return system->PointerOverUi(); });
    }
    UpdateMapping();
}

void UiRoot::OnDestroy() {
    if (auto* s = engine().Get<UiSystem>()) s->Unregister(*this);
}

void UiRoot::UpdateMapping() {
    Vec2 px = UiSystem::Of(engine()).ScreenPixels();
    mapping_ = CanvasMapping::For(px.x, px.y);
    if (const auto* in = engine().Get<Input>())
        pointerMapping_ = CanvasMapping::For(float(in->ScreenWidth()), float(in->ScreenHeight()));
    else
        pointerMapping_ = mapping_;
    // The orthographic size is half the visible height: 720 units give 360.
    if (Camera* c = camera_.get()) c->orthographicSize = mapping_.visibleSize.y * 0.5f;
}

void UiRoot::Update() {
    // Anchors need the new mapping, and the pointers are tested last so that they meet the objects
    // where this frame has put them.
    UpdateMapping();
    ApplyAnchors();
    HandlePointers();
}

void UiRoot::ApplyAnchors() {
    Vec2 mn = mapping_.VisibleMin(), size = mapping_.visibleSize;
    for (UiAnchor* a : object().GetComponentsInChildren<UiAnchor>()) {
        if (!a->enabled()) continue;
        // The anchor point is a fraction of the visible area. With a minimum of (-640, -360) and a
        // size of 1280 by 720, point (1, 0) and offset (-20, 20) give (620, -340).
        Vec3 p{mn.x + size.x * a->point.x + a->offset.x, mn.y + size.y * a->point.y + a->offset.y, 0};
        // From root space into the anchored object's parent space.
        Mat4 parentToRoot;
        std::vector<const Transform*> chain;
        for (const Transform* t = a->transform().Parent(); t && &t->object() != &object(); t = t->Parent())
            chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) parentToRoot = parentToRoot * LocalMatrix(**it);
        Vec3 local = parentToRoot.Inverse().MultiplyPoint3x4(p);
        // The object's own z is kept.
        a->transform().localPosition = {local.x, local.y, a->transform().localPosition.z};
    }
}

void UiRoot::Walk(const Visit& visit) const {
    int order = 0;
    WalkChildren(object(), Mat4::Identity(), 1.0f, 0, order, visit);
}

void UiRoot::WalkChildren(Object& o, const Mat4& toRoot, float alpha, int panelDepth, int& order,
                          const Visit& v) const {
    for (Transform* ct : o.transform().Children()) {
        Object& c = ct->object();
        // An inactive object hides its whole subtree, from drawing and from hit tests alike.
        if (!c.activeSelf()) continue;
        Mat4 m = toRoot * LocalMatrix(*ct);
        float a = alpha;
        int pd = panelDepth;
        int depth = 0;
        if (auto* w = c.GetComponent<UiWidget>()) {
            // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. A disabled widget still
            // passes its alpha on.
            a *= w->color.a;
            depth = w->depth;
            // The nearest enabled panel replaces the inherited panel depth instead of adding to
            // it, and the new depth applies to the panel itself too.
            if (dynamic_cast<UiPanel*>(w) && w->enabled()) pd = w->depth;
        }
        // The counter is shared by the whole walk and rises before the children are visited, so at
        // equal depths a child lies above its parent.
        v(c, m, a, SortKey{pd, depth, order++});
        WalkChildren(c, m, a, pd, order, v);
    }
}

void UiRoot::Rebuild() {
    // Clearing the flag first keeps a read of drawList() or drawVersion() during the rebuild from
    // starting another one.
    stale_ = false;
    UpdateMapping();
    struct Item {
        UiWidget* widget;
        Mat4 toRoot;
        float alpha;
        SortKey key;
    };
    std::vector<Item> items;
    Walk([&](Object& o, const Mat4& m, float alpha, const SortKey& key) {
        // Widgets on one object share a key; the stable sort below keeps them in component order.
        for (UiWidget* w : o.GetComponents<UiWidget>())
            if (w->enabled() && alpha > 0.001f) items.push_back({w, m, alpha, key});
    });
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    list_.Clear();
    UiSystem& system = UiSystem::Of(engine());
    for (const Item& it : items) {
        // A mapping scale of 1.5 and a widget scale of 2 give 3 pixels per unit, so text can be
        // laid out at its shown size.
        UiDrawContext ctx{list_, system, it.toRoot, mapping_.scale * UnitScale(it.toRoot), it.alpha};
        it.widget->Fill(ctx);
    }
    ++drawVersion_;
}

UiCollider* UiRoot::HitTest(Vec2 p) const {
    UiCollider* best = nullptr;
    SortKey bestKey;
    Walk([&](Object& o, const Mat4& m, float, const SortKey& key) {
        auto* c = o.GetComponent<UiCollider>();
        if (!c || !c->enabled()) return;
        // The point is taken into the collider's own space, so rotated and scaled boxes need only
        // a plain range test. Alpha is not looked at: a fully faded collider is still hit.
        Vec3 local = m.Inverse().MultiplyPoint3x4({p.x, p.y, 0});
        Vec2 mn, mx;
        c->Box(mn, mx);
        if (local.x < mn.x || local.y < mn.y || local.x > mx.x || local.y > mx.y) return;
        if (!best || !(key < bestKey)) {
            best = c;
            bestKey = key;
        }
    });
    return best;
}

UiButton* UiRoot::ButtonAt(Vec2 screen) const {
    // Only the topmost collider counts. If its object has no enabled button, it blocks any button
    // beneath it.
    UiCollider* c = HitTest(pointerMapping_.ScreenToCanvas(screen));
    if (!c) return nullptr;
    auto* b = c->object().GetComponent<UiButton>();
    return b && b->enabled() ? b : nullptr;
}

bool UiRoot::PointerOver() const {
    const auto* in = engine().Get<Input>();
    if (!in) return false;
    for (const Touch& t : in->Touches())
        if (HitTest(pointerMapping_.ScreenToCanvas(t.position))) return true;
    return in->TouchCount() == 0 && in->MouseSeen() && HitTest(pointerMapping_.ScreenToCanvas(in->MousePosition())) != nullptr;
}

void UiRoot::HandlePointers() {
    auto* in = engine().Get<Input>();
    if (!in) return;
    auto release = [&](int64_t pointer) {
        for (auto it = presses_.begin(); it != presses_.end(); ++it)
            if (it->pointer == pointer) {
                // The reference is copied and the entry erased before the call, so the button's
                // handler cannot disturb the iteration. The button that was pressed gets the
                // release even if the pointer has moved off it.
                Ref<UiButton> b = it->button;
                presses_.erase(it);
                if (b) b->PointerUp();
                return;
            }
    };
    auto press = [&](int64_t pointer, UiButton* b) {
        // A press on no button is not recorded, so its later release finds nothing to do.
        if (!b) return;
        presses_.push_back({pointer, b});
        b->PointerDown();
    };

    for (const Touch& t : in->Touches()) {
        if (t.phase == TouchPhase::Began) press(t.fingerId, ButtonAt(t.position));
        if (t.phase == TouchPhase::Ended) release(t.fingerId);
    }
    // Touch screens also report a mouse; while fingers are down the mouse is ignored.
    if (in->TouchCount() > 0) {
        if (hovered_) hovered_->PointerExit();
        hovered_.reset();
        return;
    }
    // No mouse (a headless run): nothing to hover or press.
    if (!in->MouseSeen()) return;
    UiButton* over = ButtonAt(in->MousePosition());
    // The old button is told of the exit before the new one of the entry. Staying on the same
    // button sends neither.
    if (over != hovered_.get()) {
        if (hovered_) hovered_->PointerExit();
        hovered_ = over;
        if (over) over->PointerEnter();
    }
    // Press comes before release, so a click that begins and ends within one frame still reaches
    // the button in full.
    if (in->GetMouseButtonDown(0)) press(kMousePointer, over);
    if (in->GetMouseButtonUp(0)) release(kMousePointer);
}

}  // namespace wk
