/*
 * Passes each line to the registered sinks in order of registration, after optionally storing its
 * text, without the level, for later searches. A new log starts with the standard-error sink.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace smk {

namespace {
constexpr size_t kMaxKeptLines = 10000;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

Log::Log() { AddStderrSink(); }

void Log::Write(LogLevel level, std::string_view line) {
    if (keepLines_) {
        // At 10000 lines the oldest 5000 go at once, leaving 5001 after the append, so the costly
        // shift from the front is rare.
        if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
        lines_.emplace_back(line);
    }
    // A sink may remove itself while it runs; iterate over a copy.
    auto sinks = sinks_;
    // A sink removed during this loop still gets the current line; one added starts with the next.
    for (auto& e : sinks) e.sink(level, line);
}

int Log::AddSink(Sink sink) {
    int id = nextId_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(), [id](const Entry& e) { return e.id == id; }),
                 sinks_.end());
}

void Log::ClearSinks() { sinks_.clear(); }

void Log::AddStderrSink() {
    AddSink([](LogLevel level, std::string_view line) {
        // A string view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
    });
}

bool Log::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace smk
