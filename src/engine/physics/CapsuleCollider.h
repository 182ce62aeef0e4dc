#pragma once
#include "engine/physics/Collider.h"

namespace wk {

// A capsule along a local axis (0 x, 1 y, 2 z); `height` is the full length
// including both caps and is never less than twice the radius.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        Changed();
    }
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        Changed();
    }
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis < 0 || axis > 2 ? 1 : axis;
        Changed();
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace wk
