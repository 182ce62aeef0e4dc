#pragma once
// Process-wide log with three levels. Lines go to stderr and to any capture
// that is installed (tests install one to assert on the lines).
#include <functional>
#include <string>
#include <vector>

namespace wk {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Message(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Lines below this level are not echoed to stderr (captures see all).
    static void SetEchoLevel(LogLevel level);
    static void SetEcho(bool on);
};

// Collects every line written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    std::string Text() const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace wk
