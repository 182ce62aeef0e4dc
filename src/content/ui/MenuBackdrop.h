#pragma once
// The landscape behind the menus: a sky, rolling hills and a road winding
// off to the horizon, painted once.
#include <memory>

namespace wk {
class Texture;
}

namespace wk::content {

std::shared_ptr<Texture> MenuBackdropTexture();

}  // namespace wk::content
