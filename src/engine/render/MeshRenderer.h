#pragma once
// Draws a mesh with one material per submesh (the last material repeats
// when there are fewer materials than submeshes).
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace wk {

class MeshRenderer : public Renderable {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
        materials.push_back(std::move(mat));
    }

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    // A simpler mesh (same submeshes) drawn when the bounds' centre is
    // farther than `lodDistance` from the camera; none by default.
    std::shared_ptr<Mesh> lodMesh;
    float lodDistance = 0;
    // Beyond this distance nothing is drawn (0: up to the far plane).
    float cullDistance = 0;
    // The mesh to draw at this distance of the bounds' centre, or nullptr;
    // the quality level's LOD bias divides lodDistance and its cull scale
    // multiplies cullDistance.
    const Mesh* MeshAt(float cameraDistance, float lodBias = 1, float cullScale = 1) const {
        if (cullDistance > 0 && cameraDistance > cullDistance * cullScale) return nullptr;
        return lodMesh && lodDistance > 0 && cameraDistance * lodBias > lodDistance ? lodMesh.get() : mesh.get();
    }

    // The first material, shared with every renderer that uses it.
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use.
    std::shared_ptr<Material> material();

    // Before the first frame: with no renderer to upload them, meshes marked
    // freeArraysWhenUploaded let go of their arrays now.
    void Start() override;
    void CollectParts(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<Part>& out) override;
    Bounds WorldBounds() const override;
    MeshRenderer* asMeshRenderer() override { return this; }

private:
    bool ownInstance_ = false;
};

}  // namespace wk
