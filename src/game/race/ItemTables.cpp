/*
 * Checks the pickup tables of the shared data and throws at the first entry that does not fit.
 * Check goes through both tables, their positions 1 to 8 and the names listed there, giving
 * WithKey the file name and key path of the part being read.
 */
#include "game/race/ItemTables.h"

#include <algorithm>

#include "game/data/Data.h"
#include "game/data/DicEntry.h"

namespace wk::game {

const std::array<std::string, 8> ItemTables::kItemNames = {"Rocket",  "Homing",  "Hammer", "Tornado",
                                                            "Balloon", "Block",   "Turbo",  "Tank"};
const std::array<std::string, 2> ItemTables::kTables = {"PickupItem", "PlayerPickupItem"};

namespace {

// An absent key and a null entry raise the same error. The result refers into the dictionary,
// which must therefore stay alive while it is used.
const DicEntry& Entry(const Dict& aDict, const std::string& aKey) {
    const DicEntryPtr* entry = aDict.Find(aKey);
    if (!entry || !*entry) throw DataError("the key is missing");
    return **entry;
}

}  // namespace

void ItemTables::Check(const Dict& aShared, const std::string& aFileName) {
    for (const std::string& table : kTables) {
        // The explicit return type matters: without it the lambda would return a copy of the
        // DictPtr.
        const Dict& positions = *WithKey(aFileName, table, [&]() -> const DictPtr& { return Entry(aShared, table).d(); });
        // Positions are stored under text keys, so p = 3 in the first table is checked as
        // "PickupItem/3/Items".
        for (int p = 1; p <= 8; ++p) {
            const std::string key = table + "/" + std::to_string(p) + "/Items";
            WithKey(aFileName, key, [&] {
                const ListPtr& list = Entry(*Entry(positions, std::to_string(p)).d(), "Items").l();
                if (list->empty()) throw DataError("the list is empty");
                for (const DicEntryPtr& item : *list) {
                    const std::string& name = item->s();
                    // The comparison is exact, so "rocket" is refused although "Rocket" is known.
                    if (std::find(kItemNames.begin(), kItemNames.end(), name) == kItemNames.end())
                        throw DataError("unknown item \"" + name + "\"");
                }
                return 0;
            });
        }
    }
}

}  // namespace wk::game
