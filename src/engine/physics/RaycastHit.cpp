/*
 * Resolves a hit's material name by reference, so the case without a collider returns a
 * function-local static that outlives the call; otherwise the collider must still exist.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/MeshCollider.h"

namespace wk {

const std::string& RaycastHit::materialName() const {
    static const std::string kNone;
    if (!collider) return kNone;
    if (auto* mc = dynamic_cast<const MeshCollider*>(collider); mc && mc->mesh() && triangleIndex >= 0) {
        int k = mc->mesh()->SubmeshOf(triangleIndex);
        if (k >= 0 && !mc->mesh()->submeshes[static_cast<size_t>(k)].material.empty())
            return mc->mesh()->submeshes[static_cast<size_t>(k)].material;
    }
    return collider->materialName();
}

}  // namespace wk
