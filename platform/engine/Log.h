#pragma once

#include <fmt/format.h>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error, Off };

// The engine's log: plain text lines to stderr (and to any capture sink). Safe from any thread.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are dropped from the console; capture sinks still see everything.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    // Parses "info", "warning", "error" or "off"; false when the text names no level.
    static bool ParseLevel(std::string_view text, LogLevel& level);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every log line written while it lives; for tests. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Lines at the given level that contain the fragment.
    size_t Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view text);

    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

} // namespace Platform
