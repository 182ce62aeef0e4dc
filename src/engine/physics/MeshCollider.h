#pragma once
// A triangle mesh, for static colliders (on a moving body it is skipped with
// a warning). Meshes may be shared between colliders; the acceleration
// structure is built once per mesh.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace wk {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const CollisionMesh> m) {
        mesh_ = std::move(m);
        Changed();
    }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace wk
