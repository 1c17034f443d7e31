#pragma once
// Diagnostics go to the log as plain information lines; the player never sees them.
// Each engine owns one Log. Sinks receive every line; tests add a capturing sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace smk {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Log();

    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }
    void Write(LogLevel level, std::string_view line);

    // Returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // Drops every sink, the standard-error one included (quiet tests, the headless runner's JSON output).
    void ClearSinks();
    // The default sink writes "[info] line" to standard error.
    void AddStderrSink();

    // Every line written since the last Clear, for tests.
    const std::vector<std::string>& Lines() const { return lines_; }
    void ClearLines() { lines_.clear(); }
    bool Contains(std::string_view fragment) const;
    // Keeping lines in memory is on by default and capped so a long run cannot grow without bound.
    void SetKeepLines(bool keep) { keepLines_ = keep; }

private:
    struct Entry { int id; Sink sink; };
    std::vector<Entry> sinks_;
    std::vector<std::string> lines_;
    int nextId_ = 1;
    bool keepLines_ = true;
};

}  // namespace smk
