/*
 * Walks the Shared tree one key per level and returns a reference into it, giving WithKey the
 * joined path, such as WheelSmoke/Default/LeftEnabled, to name in errors.
 */
#include "game/karts/KartData.h"

#include "game/data/Data.h"

namespace wk::game {

const DicEntry& SharedEntry(std::initializer_list<std::string> aPath) {
    std::string where;
    for (const std::string& key : aPath) where += (where.empty() ? "" : "/") + key;
    return WithKey("SharedData.txt", where, [&]() -> const DicEntry& {
        if (!Data::Shared) throw DataError("the Shared text is not loaded");
        const Dict* dict = Data::Shared.get();
        const DicEntry* entry = nullptr;
        for (const std::string& key : aPath) {
            // The first key is looked up in the root, each later one in the entry before it.
            if (entry) dict = entry->d().get();
            entry = (*dict)[key].get();
        }
        if (!entry) throw DataError("empty key path");
        return *entry;
    });
}

}  // namespace wk::game
