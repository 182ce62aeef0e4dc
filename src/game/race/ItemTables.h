#pragma once
// The Shared item tables of the crates: "PickupItem" (computer drivers) and
// "PlayerPickupItem" (human drivers), each race position "1" ... "8" to a
// non-empty list "Items" of item names.
#include <array>
#include <string>

namespace wk::game {

class Dict;

struct ItemTables {
    static const std::array<std::string, 8> kItemNames;
    static const std::array<std::string, 2> kTables;

    // Throws DataError naming the file and the key of the first table entry
    // that is missing, empty, of the wrong kind or names an unknown item.
    static void Check(const Dict& aShared, const std::string& aFileName);
};

}  // namespace wk::game
