/*
 * Hands each line to the installed captures and then, if echo is on and the level is high enough,
 * to stderr. A capture enters its own address in the shared list when built and takes it out when
 * destroyed, which is why it cannot be copied.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace wk {
namespace {
// A local static is built on first use, so it is ready even for calls made during static
// initialisation.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
bool gEcho = true;
LogLevel gEchoLevel = LogLevel::Message;
}  // namespace

void Log::Message(const std::string& text) { Write(LogLevel::Message, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    // This comes before the echo test, so captures also get the lines that stderr leaves out.
    for (LogCapture* c : Captures()) c->lines_.push_back({level, text});
    if (!gEcho || level < gEchoLevel) return;
    const char* prefix = level == LogLevel::Error ? "Error: " : level == LogLevel::Warning ? "Warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}

void Log::SetEchoLevel(LogLevel level) { gEchoLevel = level; }
void Log::SetEcho(bool on) { gEcho = on; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removal goes by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice counts once.
int LogCapture::Count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

std::string LogCapture::Text() const {
    std::string out;
    for (const auto& l : lines_) out += l.text + "\n";
    return out;
}

}  // namespace wk
