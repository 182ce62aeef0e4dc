/*
 * Turns a dictionary tree into JSON with two templates that call each other: DictValue walks a
 * dictionary's keys and EntryJson writes one entry. The Json parameter selects the library type
 * and with it the key order. The depth grows by one at each nested dictionary or list, so a tree
 * that contains itself ends in a DataError and not in endless recursion.
 */
#include "game/data/DataJson.h"

#include <charconv>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace wk::game {
namespace {

// The double that prints as the float's shortest round-trip text, so that
// 0.1f shows as 0.1 and not as 0.10000000149011612.
double ShortestDouble(float aValue) {
    char buffer[64];
    auto printed = std::to_chars(buffer, buffer + sizeof buffer, aValue);
    // from_chars leaves its output alone when it fails, so the plain widened value is the
    // fallback.
    double value = aValue;
    std::from_chars(buffer, printed.ptr, value);
    return value;
}

// Declared ahead because EntryJson calls it and it calls EntryJson.
template <class Json>
Json DictValue(const Dict& aDic, int aDepth);

template <class Json>
Json EntryJson(const DicEntryPtr& anEntry, int aDepth) {
    // A null entry becomes a bare JSON null, without the kind and value pair.
    if (!anEntry) return Json();
    // Top-level entries have depth 0. With a limit of 3, entries at depths 0, 1 and 2 would be
    // written and one at depth 3 would throw.
    if (aDepth >= kMaxDataDepth) {
        throw DataError("Tree nested deeper than " + std::to_string(kMaxDataDepth) +
                        " levels; does a dictionary or list contain itself?");
    }
    Json out = Json::object();
    out["kind"] = EntryTypeName(anEntry->type);
    switch (anEntry->type) {
        case DicEntry::EntryType::BOOL: out["value"] = anEntry->_b; break;
        case DicEntry::EntryType::INT: out["value"] = anEntry->_i; break;
        case DicEntry::EntryType::FLOAT: out["value"] = ShortestDouble(anEntry->_f); break;
        case DicEntry::EntryType::STRING: out["value"] = anEntry->_s; break;
        case DicEntry::EntryType::DICT:
            // A null dictionary pointer is written like an empty dictionary; a null list likewise
            // gives an empty array.
            out["value"] = anEntry->_d ? DictValue<Json>(*anEntry->_d, aDepth + 1) : Json::object();
            break;
        case DicEntry::EntryType::LIST: {
            Json items = Json::array();
            if (anEntry->_l) {
                for (const DicEntryPtr& item : *anEntry->_l) items.push_back(EntryJson<Json>(item, aDepth + 1));
            }
            out["value"] = std::move(items);
            break;
        }
        default: out["value"] = Json(); break;
    }
    return out;
}

template <class Json>
Json DictValue(const Dict& aDic, int aDepth) {
    // A Dict's keys are unique, so they are appended without the (linear,
    // for ordered objects) search that operator[] would make for each.
    Json out = Json::object();
    auto& items = out.template get_ref<typename Json::object_t&>();
    using Items = typename Json::object_t;
    for (const auto& [key, entry] : aDic) {
        // The ordered object is a vector of pairs whose own emplace searches for the key first.
        // The cast to its Container base reaches the vector's emplace_back, which simply appends.
        if constexpr (std::is_same_v<Json, nlohmann::ordered_json>)
            static_cast<typename Items::Container&>(items).emplace_back(key, EntryJson<Json>(entry, aDepth));
        else
            items.emplace(key, EntryJson<Json>(entry, aDepth));
    }
    return out;
}

}  // namespace

nlohmann::json DictToJson(const Dict& aDic) { return DictValue<nlohmann::json>(aDic, 0); }

nlohmann::ordered_json DictToOrderedJson(const Dict& aDic) { return DictValue<nlohmann::ordered_json>(aDic, 0); }

}  // namespace wk::game
