/*
 * Copies the root's batches into one mesh and reports a part for each submesh. CollectParts calls
 * Refresh first, which does the copying only when the root's draw version has changed, so an
 * unchanged interface costs just a comparison.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiRoot.h"

namespace wk {

UiRenderer::UiRenderer() : mesh_(std::make_shared<Mesh>("UiMesh")) {
    mesh_->dynamic = true;
    castShadows = false;
    receiveShadows = false;
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Refresh() {
    auto* root = object().GetComponent<UiRoot>();
    // Reading drawVersion() also rebuilds a stale list, so the batches fetched below belong to the
    // version stored here.
    if (!root || root->drawVersion() == builtVersion_) return;
    builtVersion_ = root->drawVersion();
    const auto& batches = root->drawList().batches();
    mesh_->Clear();
    mesh_->SetSubMeshCount(static_cast<int>(batches.size()));
    for (size_t b = 0; b < batches.size(); ++b) {
        // Batch indices start at zero in each batch. After a first batch of 4 vertices, index 2 of
        // the second becomes 6.
        auto base = static_cast<uint32_t>(mesh_->vertices.size());
        for (const UiVertex& v : batches[b].vertices) {
            mesh_->vertices.push_back(v.position);
            mesh_->normals.push_back({0, 0, -1});
            mesh_->uv.push_back(v.uv);
            mesh_->colors.push_back(v.color);
        }
        std::vector<uint32_t> tris;
        tris.reserve(batches[b].indices.size());
        for (uint32_t i : batches[b].indices) tris.push_back(base + i);
        mesh_->SetTriangles(std::move(tris), static_cast<int>(b));
        // Materials are added as needed and kept when the batches become fewer, so each index
        // keeps its render queue.
        if (materials_.size() <= b) {
            auto m = std::make_shared<Material>("Interface");
            m->renderQueue = RenderQueue::Overlay + static_cast<int>(b);
            materials_.push_back(m);
        }
        materials_[b]->SetMainTexture(batches[b].texture);
    }
    mesh_->MarkChanged();
}

void UiRenderer::CollectParts(const Vec3&, const Vec3&, std::vector<Part>& out) {
    Refresh();
    // The parts hold plain pointers; this component keeps ownership of the mesh and materials.
    for (int b = 0; b < mesh_->SubMeshCount(); ++b) out.push_back({mesh_.get(), b, materials_[static_cast<size_t>(b)].get()});
}

Bounds UiRenderer::WorldBounds() const {
    // The root's whole visible canvas (and the spare beside it).
    Vec3 p = transform().Position();
    return {p, {1e5f, 1e5f, 10}};
}

}  // namespace wk
