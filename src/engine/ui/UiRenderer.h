#pragma once
// Hands a root's draw list to the renderer: one dynamic mesh in the root's
// space with a submesh per batch, each drawn with an "Interface" material
// (texture times vertex colour, alpha blended, no depth) whose render
// queue rises with the batch index, so that batches draw in list order.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Renderable.h"

namespace wk {

class Material;
class Mesh;
class Texture;

class UiRenderer : public Renderable {
public:
    UiRenderer();
    ~UiRenderer() override;

    void CollectParts(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<Part>& out) override;
    Bounds WorldBounds() const override;
    // The mesh of the last collected draw list.
    const Mesh& mesh() const { return *mesh_; }

private:
    void Refresh();

    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    unsigned long long builtVersion_ = 0;
};

}  // namespace wk
