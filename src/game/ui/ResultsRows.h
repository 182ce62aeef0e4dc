#pragma once
// What the results list shows, row by row: the finished karts in finishing
// order (ascending finish time), at most eight.
#include <string>
#include <vector>

namespace wk::game {

struct ResultRow {
    std::string name;
    std::string character;
    float time = 0;
    // The human player's number (0, or 1 and 2 in split screen); -1 for a
    // computer-driven kart.
    int playerID = -1;
    // The single player's row when the race beat the time to beat.
    bool newRecord = false;
};

std::vector<ResultRow> ResultRows();
// The stars the human players collected in this race.
int StarsOfRace();

}  // namespace wk::game
