/*
 * Sends each log line to the live captures and then, if its level is high enough, to a coloured
 * console logger on stderr. One shared state holds the logger, the console level and the list of
 * captures, all guarded by one mutex. Captures enter and leave that list in their constructor and
 * destructor and guard their own lines with a second mutex.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = LogLevel::Info;
    std::shared_ptr<spdlog::logger> console;

    LogState() {
        // The single-threaded logger is enough because Write calls it with the state mutex held.
        console = spdlog::stderr_color_st("tolvane");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Lets all levels through, so that consoleLevel alone decides what is printed.
        console->set_level(spdlog::level::trace);
    }
};

// Built on first use, which lets code that runs before main write to the log.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Off:
        break;
    }
    return spdlog::level::off;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The lock is held for the whole loop, so a capture cannot be destroyed while it is being
    // appended to. Locks are taken in the order state, then capture.
    for (auto* capture : state.captures) {
        capture->Append(level, message);
    }
    // Relies on the enum running from Info up to Off. With the console at Off no lower level
    // reaches it, and the second test keeps out a line that is itself marked Off.
    if (level >= state.consoleLevel && level != LogLevel::Off) {
        state.console->log(ToSpd(level), message);
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleLevel = level;
}

LogLevel Log::ConsoleLevel() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.consoleLevel;
}

// Matches lower case only and also takes "warn". On false the caller's level is left untouched.
bool Log::ParseLevel(std::string_view text, LogLevel& level) {
    if (text == "info") {
        level = LogLevel::Info;
    } else if (text == "warning" || text == "warn") {
        level = LogLevel::Warning;
    } else if (text == "error") {
        level = LogLevel::Error;
    } else if (text == "off") {
        level = LogLevel::Off;
    } else {
        return false;
    }
    return true;
}

LogCapture::LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Append(LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    // Copies the text, since the view may not outlive the call to Write.
    _lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

// The default empty fragment is found in any text, so it counts all lines of the level.
size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

} // namespace Platform
