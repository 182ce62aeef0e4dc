/*
 * Enters the component in the renderer's list on attach and removes it on detach, using the
 * `renderer_` that Register stored.
 */
#include "engine/render/Renderable.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace wk {

Mat4 Renderable::WorldMatrix() const { return transform().LocalToWorld(); }

void Renderable::OnAttach() {
    if (auto* r = engine().Get<Renderer>()) r->Register(*this);
}

void Renderable::OnDetach() {
    if (renderer_) renderer_->Unregister(*this);
}

}  // namespace wk
