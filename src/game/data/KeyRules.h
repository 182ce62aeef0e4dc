#pragma once
// What every key the game reads at start-up must hold: one table for the
// Globals text and one for the Shared text, each rule a path of keys ("*"
// matches every key of a dictionary), a kind, and for numbers a range.
// LIST and DICT rules name the kind (and range) of their elements.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/data/DicEntry.h"

namespace wk::game {

struct KeyRule {
    std::vector<std::string> path;
    DicEntry::EntryType kind = DicEntry::EntryType::STRING;
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    std::optional<DicEntry::EntryType> element;  // LIST and DICT: the kind of each element
    bool required = true;
};

const std::vector<KeyRule>& GlobalsRules();
const std::vector<KeyRule>& SharedRules();
// The Globals rule of a top-level key, or nullptr.
const KeyRule* GlobalsRuleFor(const std::string& aKey);

// What is wrong with anEntry under aRule ("" when nothing is).
std::string CheckEntry(const KeyRule& aRule, const DicEntry& anEntry);

// Checks aDict (read from aText, named aName) against aRules; throws
// DataError "<aName> line <n>: key <path>: <problem>" (no line for a
// missing key) at the first rule broken.
void CheckRules(const std::vector<KeyRule>& aRules, const Dict& aDict, const std::string& aText,
                const std::string& aName);

// The 1-based line of aText where the entry aPath is written (0 when not found).
int LineOfKey(const std::string& aText, const std::vector<std::string>& aPath);

}  // namespace wk::game
