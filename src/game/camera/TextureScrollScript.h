#pragma once
// Scrolls the "_MainTex" offset of its renderer's shared material, so every
// object using that material flows together (turbo pads, nitro flames).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace wk::game {

class TextureScrollScript : public Behaviour {
public:
    Vec2 ScrollVector{0, -1};             // texture lengths per second
    Vec2 pAccumulatedScrollVector{0, 0};  // the offset, kept in 0 ... 1
    std::weak_ptr<Material> pMaterial;    // the renderer's shared material

    void Awake() override;
    void Update() override;
    // Leaves the shared material unscrolled.
    void OnDestroy() override;
};

}  // namespace wk::game
