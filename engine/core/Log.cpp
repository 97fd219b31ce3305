/*
 * Filters each message by level, prints it to the console unless muted, and passes it to the
 * registered sinks. Settings and sinks sit in one state object behind one mutex. Category messages
 * pass their own switch first and then the ordinary level filter. LogCapture is itself a sink,
 * storing lines under a separate mutex.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool consoleMuted = false;
    // Ids only count up, so a removed sink's id is not handed out again, and the map calls sinks
    // in the order they were added.
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
    // The transparent comparator lets IsCategoryOn search with a string_view without building a
    // string.
    std::map<std::string, bool, std::less<>> categories;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    default: return "none";
    }
}

} // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Sinks are copied under the lock and called after its release. The mutex is not recursive, so
    // a sink that logs or adds another sink would otherwise deadlock.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // None works as a threshold above every real level, silencing everything; a message
        // written at None is dropped.
        if (level < s.level || level == LogLevel::None) return;
        if (!s.consoleMuted) {
            std::FILE* out = level >= LogLevel::Warning ? stderr : stdout;
            // Printed while locked so lines from several threads do not mix. The explicit length
            // is needed because a string_view may lack a terminating zero.
            std::fprintf(out, "%s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
            std::fflush(out);
        }
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    LogLine line{level, std::string(text)};
    for (auto& sink : sinks) sink(line);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::GetLevel() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

// Matches exact lower-case names and leaves `out` alone on failure.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<const char*, LogLevel> names[] = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
        {"error", LogLevel::Error}, {"none", LogLevel::None}};
    for (auto& [n, l] : names) {
        if (name == n) {
            out = l;
            return true;
        }
    }
    return false;
}

void Log::SetCategory(std::string_view category, bool on) {
    std::lock_guard lock(State().mutex);
    State().categories[std::string(category)] = on;
}

bool Log::IsCategoryOn(std::string_view category) {
    std::lock_guard lock(State().mutex);
    // Uses find so that asking about an unknown category adds no entry; such a category counts as
    // off.
    auto it = State().categories.find(category);
    return it != State().categories.end() && it->second;
}

void Log::Write(std::string_view category, LogLevel level, std::string_view text) {
    // IsCategoryOn has released the mutex by the time Write locks it again.
    if (IsCategoryOn(category)) Write(level, text);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void Log::SetConsoleMuted(bool muted) {
    std::lock_guard lock(State().mutex);
    State().consoleMuted = muted;
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, which is why the class cannot be copied and must
    // unregister in its destructor. Lines below the log level never arrive here, but muting the
    // console does not affect it.
    _sink = Log::AddSink([this](const LogLine& line) {
        std::lock_guard lock(_mutex);
        _lines.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

// Returns a copy, since other threads may append once the lock is released.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

// Takes no lock itself: Count locks the same non-recursive mutex.
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (auto& l : _lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

} // namespace engine
