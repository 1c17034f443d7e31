#pragma once
// The headless runner's script language: one command per line, results as one JSON line each.
// See docs/scripting.md. Verbs are registered, so higher layers add their own (touch controls,
// the stunt chain) without the runner knowing their types.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Inspector.h"

namespace smk {

class Engine;

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    // A query answers a value (or an error text); it can be printed or expected.
    struct Answer {
        std::optional<InspectValue> value;
        std::string error;
        static Answer Of(InspectValue v) { return {std::move(v), {}}; }
        static Answer Fail(std::string e) { return {std::nullopt, std::move(e)}; }
    };
    using Query = std::function<Answer(const Args&)>;
    // A command does something; an empty string means it worked, otherwise the reason it did not.
    using Command = std::function<std::string(const Args&)>;

    ScriptRunner(Engine& engine, std::ostream& out);

    void AddQuery(const std::string& verb, int arity, Query q);
    void AddCommand(const std::string& verb, int minArgs, Command c);

    // Runs every line; returns 0 when all passed, 1 on a failed expectation, 2 on a bad line.
    int RunFile(const std::string& path);
    int RunText(const std::string& text);
    // A script run a line at a time, for a loop that hands control back between lines (the browser's
    // frame loop): Begin takes the text, or the file (false and a failed line when it cannot be
    // read); RunNextLine runs one line and is false once the script has ended, failed or quit.
    bool Begin(const std::string& text);
    bool BeginFile(const std::string& path);
    bool RunNextLine();
    // Runs one line (1-based number for messages); false stops the script.
    bool RunLine(int number, const std::string& line);
    int exitCode() const { return exitCode_; }

    double frameSeconds() const { return frameSeconds_; }
    static std::vector<std::string> Tokenize(const std::string& line, std::string& error);

private:
    struct QueryEntry { int arity; Query fn; };
    struct CommandEntry { int minArgs; Command fn; };
    void AddCoreVerbs();
    bool RunExpect(int number, const Args& args);
    void Emit(const std::string& json);
    bool Fail(int number, int code, const std::string& message);

    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, QueryEntry> queries_;
    std::map<std::string, CommandEntry> commands_;
    std::vector<std::string> pending_;
    std::size_t next_ = 0;
    bool stopped_ = false;
    double frameSeconds_ = 1.0 / 60.0;
    int exitCode_ = 0;
};

}  // namespace smk
