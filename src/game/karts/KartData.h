#pragma once
// Lookups in the Shared tree by a path of keys. A missing key or a value
// of the wrong kind throws DataError naming the text and the whole path.
#include <initializer_list>
#include <string>

#include "game/data/DicEntry.h"

namespace wk::game {

const DicEntry& SharedEntry(std::initializer_list<std::string> aPath);

}  // namespace wk::game
