#pragma once
// Log lines that mark how far start-up has come, for the start-up
// benchmark (bench/startup.sh): "Start-up: first frame drawn", "Start-up:
// menu drawn" and "Start-up: race drawn", each once, after the picture
// that shows it (the race: the first picture its cameras drew). With
// WILDKART_BENCH_RACE=<track> in the environment the game goes from the
// menu straight to a race on that track (read only by the benchmark; the
// game itself takes no options).
#include <string>

#include "engine/core/Behaviour.h"

namespace wk::content {

class StartupMarks : public Behaviour {
public:
    // Called once a frame's picture has been shown.
    void Presented();
    void LateUpdate() override;

private:
    void Mark(const char* what);
    void TimeFrame();
    void FlushFrames();

    bool first_ = false, menu_ = false, race_ = false, raceStarted_ = false;
    std::string frameScene_;
    int shortFrames_ = 0;
    double shortMs_ = 0;
};

// Adds a persistent object carrying the marks; returns them.
StartupMarks* AddStartupMarks(Engine& engine);

}  // namespace wk::content
