#include "engine/render/Renderable.h"

#include "engine/core/Object.h"

namespace wk {

Mat4 Renderable::WorldMatrix() const { return transform().LocalToWorld(); }

}  // namespace wk
