#pragma once
#include "engine/physics/Collider.h"

namespace wk {

// An oriented box of `size` (full edge lengths) around `center`.
class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& s) {
        size_ = s;
        Changed();
    }

private:
    Vec3 size_ = Vec3::One();
};

}  // namespace wk
