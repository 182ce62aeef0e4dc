#pragma once
// The root of an interface tree. Its children are placed in canvas units
// (CanvasMapping: 1280 x 720, origin at the centre, y up), whatever the
// window's size and aspect. The root draws through its own orthographic
// camera, which sees only the "Interface" layer, and turns the pointers
// (mouse and touches) into hover, press and release events of its buttons.
//
// Each frame: Update maps the window, places anchored objects and handles
// the pointers; at the end of the frame the UiSystem rebuilds the draw list
// (every visible widget as textured, coloured quads in canvas units, sorted
// by panel depth, widget depth, then tree order) that the root's UiRenderer
// hands to the renderer.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/UiDrawList.h"

namespace wk {

class Camera;
class UiButton;
class UiCollider;
class UiWidget;

class UiRoot : public Behaviour {
public:
    // Order of a widget or collider among those of the tree: panel depth,
    // then widget depth, then tree order.
    struct SortKey {
        int panelDepth = 0;
        int depth = 0;
        int order = 0;
        auto operator<=>(const SortKey&) const = default;
    };

    // On creation: puts the root on the "Interface" layer and adds its camera and renderer.
    void Awake() override;
    void OnDestroy() override;
    // Each frame: window mapping, anchors, pointer events.
    void Update() override;

    // How the canvas fits the screen's pixels (drawing) and input's window units (pointers).
    const CanvasMapping& mapping() const { return mapping_; }
    const CanvasMapping& pointerMapping() const { return pointerMapping_; }
    Camera* camera() const { return camera_.get(); }

    // Rebuilds the draw list from the tree now (the UiSystem does it at the
    // end of every frame, or marks it stale when nothing is drawn; a stale
    // list is rebuilt when it is next read).
    void Rebuild();
    void MarkStale() { stale_ = true; }
    const UiDrawList& drawList() const {
        Refresh();
        return list_;
    }
    // Bumped by every Rebuild.
    unsigned long long drawVersion() const {
        Refresh();
        return drawVersion_;
    }

    // The topmost enabled collider under a canvas point; nullptr when none.
    UiCollider* HitTest(Vec2 canvasPoint) const;
    // Whether the mouse or a touch is over an enabled collider.
    bool PointerOver() const;

private:
    using Visit = std::function<void(Object& object, const Mat4& toRoot, float alpha, const SortKey& key)>;
    void Walk(const Visit& visit) const;
    void WalkChildren(Object& o, const Mat4& toRoot, float alpha, int panelDepth, int& order, const Visit& v) const;
    void UpdateMapping();
    void Refresh() const {
        if (stale_) const_cast<UiRoot*>(this)->Rebuild();
    }
    void ApplyAnchors();
    void HandlePointers();
    UiButton* ButtonAt(Vec2 screen) const;

    struct Press {
        int64_t pointer;  // finger id, or kMousePointer
        Ref<UiButton> button;
    };
    static constexpr int64_t kMousePointer = INT64_MIN;

    CanvasMapping mapping_;
    CanvasMapping pointerMapping_;
    Ref<Camera> camera_;
    UiDrawList list_;
    unsigned long long drawVersion_ = 0;
    bool stale_ = false;
    Ref<UiButton> hovered_;
    std::vector<Press> presses_;
};

}  // namespace wk
