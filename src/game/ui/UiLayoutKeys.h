#pragma once
// The settings of one layout entry applied to its object: the widget and
// the parts its keys ask for (see UiLayout.h for the keys). Throws
// DataError("key <name>: ...") for an unknown key or a value of the wrong kind.
#include "game/data/DicEntry.h"

namespace wk {
class Object;
}

namespace wk::game {

void ApplyLayoutKeys(Object& anObject, const Dict& aKeys);

}  // namespace wk::game
