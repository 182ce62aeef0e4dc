#pragma once
// A dictionary tree as JSON, each value with its kind:
// {"Speed": {"kind": "INT", "value": 10}, "Karts": {"kind": "DICT", "value": {...}}};
// a LIST's value is an array of such {"kind", "value"} objects.
#include <nlohmann/json_fwd.hpp>

#include "game/data/DicEntry.h"

namespace wk::game {

// Keys in nlohmann::json's own (sorted) order.
nlohmann::json DictToJson(const Dict& aDic);
// Keys in the dictionary's order.
nlohmann::ordered_json DictToOrderedJson(const Dict& aDic);

}  // namespace wk::game
