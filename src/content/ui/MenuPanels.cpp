#include "content/ui/InterfacePanels.h"

namespace wk::content {

void BuildMenuPanels(Engine&, Object*, game::InterfaceScript&) {}

}  // namespace wk::content
