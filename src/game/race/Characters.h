#pragma once
// The nine drivers, in the fixed order of the roster and of the unlock test.
#include <array>
#include <string>

namespace wk::game {

inline const std::array<std::string, 9> kCharacters = {"Rhino", "Flamingo", "Cat",  "Croc",  "Dog",
                                                       "GuineaPig", "Baboon", "Pig", "Parrot"};

}  // namespace wk::game
