/*
 * Runs a script against the engine line by line and writes the results as JSON lines. Begin splits
 * the text, RunNextLine runs one line, and RunText and RunFile repeat that until it returns false.
 * RunLine cuts a line into words and passes it to expect, a query or a command; the first failure
 * stops the script. Exit code 2 marks a line that could not be run, and 1 an expectation that did
 * not hold or had no value to compare.
 */
#include "engine/script/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/script/JsonText.h"
#include "engine/script/ScriptStoreVerbs.h"
#include "engine/script/ScriptUiVerbs.h"
#include "engine/script/ScriptValues.h"

namespace smk {

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    AddCoreVerbs();
    AddStoreVerbs(*this, engine);
    AddUiVerbs(*this, engine);
}

// Adding a verb again replaces the earlier one. RunLine looks for expect first, then queries, then
// commands, so a query hides a command of the same name.
void ScriptRunner::AddQuery(const std::string& verb, int arity, Query q) { queries_[verb] = {arity, std::move(q)}; }
void ScriptRunner::AddCommand(const std::string& verb, int minArgs, Command c) {
    commands_[verb] = {minArgs, std::move(c)};
}

// Splits on white space, with double quotes keeping spaces: log "two words" # note gives log and
// two words. A # starts a comment just at the start of a word, so a#b is one word, and "" gives an
// empty word.
std::vector<std::string> ScriptRunner::Tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    // A backslash takes the next character as it is, so \" is a quote and \n is
                    // the letter n, not a line break.
                    tok += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    tok += c;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                // A blank line gives an empty list too, so the caller must check error first.
                return {};
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
        }
        out.push_back(tok);
    }
    return out;
}

// Flushing after each line lets a process reading the output see a result as soon as it is
// written.
void ScriptRunner::Emit(const std::string& json) { out_ << json << '\n' << std::flush; }

// Returns false so that callers can report and stop in one return statement.
bool ScriptRunner::Fail(int number, int code, const std::string& message) {
    nlohmann::json j{{"line", number}, {"ok", false}, {"error", message}};
    Emit(JsonText(j));
    exitCode_ = code;
    return false;
}

int ScriptRunner::RunText(const std::string& text) {
    Begin(text);
    while (RunNextLine()) {
    }
    return exitCode_;
}

int ScriptRunner::RunFile(const std::string& path) {
    if (BeginFile(path))
        while (RunNextLine()) {
        }
    return exitCode_;
}

// Rewinds to the first line and clears the stop flag; exitCode_ keeps its value from earlier runs.
bool ScriptRunner::Begin(const std::string& text) {
    pending_.clear();
    next_ = 0;
    stopped_ = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) pending_.push_back(line);
    return true;
}

bool ScriptRunner::BeginFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        pending_.clear();
        stopped_ = true;
        Fail(0, 2, "cannot read script file " + path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Begin(ss.str());
}

// True means that another line is waiting. The last line returns false even when it succeeds, so
// read the exit code, not this result, to learn how the script went.
bool ScriptRunner::RunNextLine() {
    if (stopped_ || next_ >= pending_.size()) return false;
    const int number = static_cast<int>(next_) + 1;
    const std::string& line = pending_[next_++];
    stopped_ = !RunLine(number, line) || engine_.quitRequested();
    return !stopped_ && next_ < pending_.size();
}

bool ScriptRunner::RunLine(int number, const std::string& line) {
    std::string error;
    Args toks = Tokenize(line, error);
    if (!error.empty()) return Fail(number, 2, error);
    // Blank and comment lines succeed without any output.
    if (toks.empty()) return true;
    const std::string verb = toks.front();
    Args args(toks.begin() + 1, toks.end());
    if (verb == "expect") return RunExpect(number, args);
    if (auto q = queries_.find(verb); q != queries_.end()) {
        if (static_cast<int>(args.size()) != q->second.arity)
            return Fail(number, 2, verb + " takes " + std::to_string(q->second.arity) + " argument(s)");
        Answer a = q->second.fn(args);
        if (!a.value) return Fail(number, 2, verb + ": " + a.error);
        nlohmann::json j{{"line", number}, {"verb", verb}, {"args", args}, {"value", ToJson(*a.value)}};
        Emit(JsonText(j));
        return true;
    }
    if (auto c = commands_.find(verb); c != commands_.end()) {
        // Commands set a minimum and get any further arguments too, which log relies on; queries
        // need the exact count.
        if (static_cast<int>(args.size()) < c->second.minArgs)
            return Fail(number, 2, verb + " needs at least " + std::to_string(c->second.minArgs) + " argument(s)");
        std::string why = c->second.fn(args);
        if (!why.empty()) return Fail(number, 2, verb + ": " + why);
        nlohmann::json j{{"line", number}, {"verb", verb}, {"args", args}, {"ok", true}};
        Emit(JsonText(j));
        return true;
    }
    return Fail(number, 2, "unknown verb '" + verb + "'");
}

bool ScriptRunner::RunExpect(int number, const Args& args) {
    // expect <query> <args...> <op> <value> [tolerance]
    if (args.empty()) return Fail(number, 2, "expect needs a query");
    auto q = queries_.find(args[0]);
    if (q == queries_.end()) return Fail(number, 2, "expect: unknown query '" + args[0] + "'");
    const size_t arity = static_cast<size_t>(q->second.arity);
    // The three are the query name, the operator and the value. For get, with arity 1, the words
    // get speed <op> 10 0.5 put the operator at args[2], the value at args[3] and the tolerance at
    // args[4].
    if (args.size() < arity + 3) return Fail(number, 2, "expect: needs <query> <args> <op> <value>");
    Args qargs(args.begin() + 1, args.begin() + 1 + static_cast<long>(arity));
    const std::string op = args[1 + arity];
    const std::string want = args[2 + arity];
    std::optional<double> tolerance;
    if (args.size() > arity + 3) {
        tolerance = ParseNumber(args[3 + arity]);
        if (!tolerance) return Fail(number, 2, "expect: tolerance is not a number");
    }
    // Checked before the query runs, so a mistyped operator ends with code 2 and not as a failed
    // expectation.
    if (!IsComparison(op)) return Fail(number, 2, "expect: unknown comparison '" + op + "'");
    Answer a = q->second.fn(qargs);
    if (!a.value) return Fail(number, 1, "expect " + args[0] + ": " + a.error);
    // "@query:arg" compares with what another one-argument query answers now.
    std::string expected = want;
    if (want.size() > 1 && want[0] == '@') {
        const size_t colon = want.find(':');
        // For "@get:lap" the colon is at 4, so the three characters after the @ name the query and
        // "lap" is its argument. Later colons stay in the argument. Without a colon the whole rest
        // is looked up, and the next test refuses it.
        auto other = queries_.find(want.substr(1, colon == std::string::npos ? std::string::npos : colon - 1));
        if (other == queries_.end() || colon == std::string::npos || other->second.arity != 1)
            return Fail(number, 2, "expect: '" + want + "' is not @query:argument of a one-argument query");
        Answer b = other->second.fn({want.substr(colon + 1)});
        if (!b.value) return Fail(number, 1, "expect " + want + ": " + b.error);
        // Compare takes the expected side as text, so the second answer is turned into text like a
        // value typed in the script.
        expected = Inspector::ToText(*b.value);
    }
    bool ok = Compare(*a.value, op, expected, tolerance.value_or(0.0));
    nlohmann::json j{{"line", number}, {"verb", "expect"}, {"query", args[0]}, {"args", qargs}, {"op", op},
                     {"expected", expected}, {"actual", ToJson(*a.value)}, {"ok", ok}};
    Emit(JsonText(j));
    // A failed comparison has already been written with both values, so it sets the code here
    // instead of calling Fail, which would emit a second line.
    if (!ok) exitCode_ = 1;
    return ok;
}

}  // namespace smk
