#include "content/ui/InterfacePanels.h"

namespace wk::content {

void BuildRacePanels(Engine&, Object*, game::InterfaceScript&) {}

}  // namespace wk::content
