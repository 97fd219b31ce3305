#pragma once
// Log with levels and optional categories. Messages follow the bracketed tag convention
// ("[Tag] text"); the tag is part of the text, so the lines read as the system writes them.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are dropped before any sink sees them.
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    // Parses "debug", "info", "warning", "error", "none"; false on anything else.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    // Optional categories: a line written to a switched-off category is dropped.
    static void SetCategory(std::string_view category, bool on);
    static bool IsCategoryOn(std::string_view category);
    static void Write(std::string_view category, LogLevel level, std::string_view text);

    // Extra sinks (the console sink is always there unless muted). Returns an id.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsoleMuted(bool muted);
};

// Records every line written while it lives; used by tests to check what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    int _sink;
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

} // namespace engine
