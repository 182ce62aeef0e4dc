/*
 * Offers the renderer one part for each submesh that has triangles and a material. Slot 0 of
 * `materials` is either shared or a private copy, and `ownInstance_` records which, so the two
 * change together.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace wk {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
    ownInstance_ = false;
}

// The clone happens once: later calls return the same copy, until SetSharedMaterial puts a shared
// material back and clears the flag.
std::shared_ptr<Material> MeshRenderer::material() {
    if (materials.empty()) materials.push_back(std::make_shared<Material>());
    if (!ownInstance_) {
        materials[0] = materials[0]->Clone();
        materials[0]->name += " (Instance)";
        ownInstance_ = true;
    }
    return materials[0];
}

void MeshRenderer::Start() {
    if (engine().Get<Renderer>()) return;
    if (mesh) mesh->FreeArraysIfUploadedOnly();
    if (lodMesh) lodMesh->FreeArraysIfUploadedOnly();
}

void MeshRenderer::CollectParts(const Vec3&, const Vec3&, std::vector<Part>& out) {
    if (!mesh || materials.empty()) return;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        // Two materials on four submeshes are used as 0, 1, 1, 1.
        const auto& m = materials[static_cast<size_t>(std::min<int>(s, static_cast<int>(materials.size()) - 1))];
        if (m && mesh->TriangleCount(s) > 0) out.push_back({mesh.get(), s, m.get()});
    }
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return {transform().Position(), {}};
    return mesh->bounds().Transformed(WorldMatrix());
}

}  // namespace wk
