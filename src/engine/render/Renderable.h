#pragma once
// Base of the components the renderer draws: mesh renderers, particle
// systems and trails. Data only; the renderer finds them each frame and
// draws those that are enabled on active objects.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"

namespace wk {

class Material;
class Mesh;
class MeshRenderer;
class Renderer;

class Renderable : public Behaviour {
public:
    bool castShadows = true;
    bool receiveShadows = true;
    // Transparent and interface renderers draw in ascending order; ties by
    // render queue, then back to front.
    int sortingOrder = 0;

    // Submeshes with their materials, in world space via WorldMatrix();
    // dynamic renderers rebuild their mesh here (camera right and up given).
    struct Part {
        const Mesh* mesh;
        int submesh;
        const Material* material;
    };
    virtual void CollectParts(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<Part>& out) = 0;
    virtual Mat4 WorldMatrix() const;
    virtual Bounds WorldBounds() const = 0;
    virtual MeshRenderer* asMeshRenderer() { return nullptr; }

    // The engine's renderer keeps a list of its renderables.
    void OnAttach() override;
    void OnDetach() override;

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    size_t renderIndex_ = 0;
};

}  // namespace wk
