#pragma once
// Where start-up goes: "Start-up step: <what> <ms> ms" lines for the
// start-up benchmark (bench/startup.sh), one a step, each the time since
// the previous step (the first since the process began).
#include <string>

namespace wk::content {

// Steps are logged only once this is called (by the game, not the harness
// or the tests).
void EnableStartupSteps();

// Logs the time since the previous step under `what`.
void StartupStep(const std::string& what);
// The milliseconds since the previous step, starting the next one.
double StartupLap();
// Logs a step of `ms` (several laps taken together).
void LogStartupStep(const std::string& what, double ms);
// Milliseconds since the process began (as the system counts it).
double MillisecondsSinceLaunch();

}  // namespace wk::content
