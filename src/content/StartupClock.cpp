#include "content/StartupClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace wk::content {

namespace {
using Clock = std::chrono::steady_clock;

// The process's start on the steady clock: Linux counts it in clock ticks
// since boot (/proc/self/stat, field 22); a page from the start of its
// loading; elsewhere the first call.
Clock::time_point LaunchTime() {
    static const Clock::time_point launch = [] {
        const Clock::time_point now = Clock::now();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        std::ifstream in("/proc/self/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        timespec boot{};
        if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
            std::istringstream fields(text.substr(close + 2));
            std::string field;
            // Fields from the third (state) on: the start time is the 22nd.
            for (int i = 3; i <= 22 && fields >> field; ++i) {
                if (i < 22) continue;
                const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
                const double upSeconds = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
                const double ago = upSeconds - startSeconds;
                if (ago >= 0 && ago < 60) return now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ago));
            }
        }
#endif
#if defined(__EMSCRIPTEN__)
        // A page counts from the start of its loading.
        return now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(emscripten_get_now()));
#endif
        return now;
    }();
    return launch;
}

bool& Enabled() {
    static bool enabled = false;
    return enabled;
}

Clock::time_point& Previous() {
    static Clock::time_point previous = LaunchTime();
    return previous;
}
}  // namespace

void EnableStartupSteps() {
    Enabled() = true;
    LaunchTime();
}

double MillisecondsSinceLaunch() {
    return std::chrono::duration<double, std::milli>(Clock::now() - LaunchTime()).count();
}

double StartupLap() {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - Previous()).count();
    Previous() = now;
    return ms;
}

void StartupStep(const std::string& what) { LogStartupStep(what, StartupLap()); }

void LogStartupStep(const std::string& what, double ms) {
    if (!Enabled()) return;
    char text[32];
    std::snprintf(text, sizeof text, " %.1f ms", ms);
    Log::Message("Start-up step: " + what + text);
}

}  // namespace wk::content
