#pragma once
// Where the entries of a data text stand: the 1-based line of every entry,
// by set and entry name, so that checks after reading can name the line.
#include <map>
#include <string>
#include <utility>

namespace wk::game {

class LayoutLines {
public:
    explicit LayoutLines(const std::string& aText);
    // The line of entry `aName` in set `aSet` ("" outside sets); 0 when unknown.
    int Of(const std::string& aSet, const std::string& aName) const;
    // The line of the set's opener; 0 when unknown.
    int OfSet(const std::string& aSet) const;

private:
    std::map<std::pair<std::string, std::string>, int> pLines;
    std::map<std::string, int> pSets;
};

}  // namespace wk::game
