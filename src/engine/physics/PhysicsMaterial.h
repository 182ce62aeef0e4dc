#pragma once
// Surface properties of a collider, shared as an asset.
#include "engine/core/Asset.h"

namespace wk {

class PhysicsMaterial : public Asset {
public:
    PhysicsMaterial() = default;
    PhysicsMaterial(float aFriction, float aBounciness) : friction(aFriction), bounciness(aBounciness) {}
    AssetKind Kind() const override { return AssetKind::PhysicsMaterial; }

    float friction = 0.6f;  // Coulomb coefficient; the two surfaces' values multiply
    float bounciness = 0;   // 0 = no bounce, 1 = elastic; the two values multiply
};

}  // namespace wk
