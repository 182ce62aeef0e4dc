/*
 * Scans a data text once, in the constructor, and keeps line numbers by name; the two lookups then
 * only read the maps.
 */
#include "game/ui/LayoutLines.h"

#include <sstream>

namespace wk::game {

namespace {
// Stopping at "\r" keeps Windows line endings out of names; "  Speed, 3" gives "Speed", a blank
// line "".
std::string FirstToken(const std::string& aLine) {
    size_t a = aLine.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = aLine.find_first_of(" \t,\r", a);
    return aLine.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

LayoutLines::LayoutLines(const std::string& aText) {
    std::istringstream in(aText);
    std::string line, set;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string token = FirstToken(line);
        if (token.empty() || token.rfind("//", 0) == 0) continue;
        // "_Begin" has 6 characters, so "Menu_Begin" opens "Menu". Inside a set, such a token
        // counts as an ordinary entry.
        if (set.empty() && EndsWith(token, "_Begin")) {
            set = token.substr(0, token.size() - 6);
            pSets.emplace(set, n);
        } else if (!set.empty() && token == set + "_End") {
            set.clear();
        } else {
            // emplace keeps the first line when a name repeats.
            pLines.emplace(std::make_pair(set, token), n);
        }
    }
}

int LayoutLines::Of(const std::string& aSet, const std::string& aName) const {
    auto it = pLines.find({aSet, aName});
    return it == pLines.end() ? 0 : it->second;
}

int LayoutLines::OfSet(const std::string& aSet) const {
    auto it = pSets.find(aSet);
    return it == pSets.end() ? 0 : it->second;
}

}  // namespace wk::game
