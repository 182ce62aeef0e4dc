#pragma once
#include "engine/physics/Collider.h"

namespace wk {

// A sphere around `center`; the radius scales with the largest scale axis.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        Changed();
    }

private:
    float radius_ = 0.5f;
};

}  // namespace wk
