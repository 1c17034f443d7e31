// The headless runner's language: verbs, expectations, errors and exit codes.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

// The runner is built from the engine and the output stream, so both are declared before it;
// members are constructed in that order. Exec may be called repeatedly, and the engine, the store
// and the collected output carry over from one call to the next.
struct ScriptSession {
    Engine engine{EngineOptions{3, false}};
    std::ostringstream out;
    ScriptRunner runner{engine, out};
    ScriptSession() { RegisterScenes(engine); }
    int Exec(const std::string& text) { return runner.RunText(text); }
};

TEST(ScriptRunner, LoadsStepsAndChecksWithTolerance) {
    ScriptSession r;
    // The ~ comparison takes a value and then a tolerance: the distance may lie anywhere from 48.5
    // to 51.5. The == comparison needs no tolerance.
    EXPECT_EQ(r.Exec("load Demo\nstep 2s\nexpect get demo.distance ~ 50 1.5\nexpect get scene.index == 9\n"), 0)
        << r.out.str();
    EXPECT_NE(r.out.str().find("\"ok\":true"), std::string::npos);
    EXPECT_NEAR(r.engine.time().unscaledTime(), 2.0, 1.0 / 30);
}

TEST(ScriptRunner, FramesAndFrameRate) {
    ScriptSession r;
    // At 50 frames a second, 100 frames are 2 seconds, which checks that fps sets the length of
    // the frames that step runs.
    EXPECT_EQ(r.Exec("fps 50\nstep 100f\nexpect get time.frame == 100\nexpect get time.now ~ 2 0.0001\n"), 0)
        << r.out.str();
}

TEST(ScriptRunner, FailedExpectationStopsWithCodeOneAndNamesTheLine) {
    ScriptSession r;
    EXPECT_EQ(r.Exec("load Demo\nexpect get scene.active == Menu\nstep 1s\n"), 1);
    EXPECT_NE(r.out.str().find("\"line\":2"), std::string::npos);
    EXPECT_NE(r.out.str().find("\"actual\":\"Demo\""), std::string::npos);
    EXPECT_EQ(r.out.str().find("\"verb\":\"step\""), std::string::npos);  // nothing after the failure
}

TEST(ScriptRunner, BadLinesGiveCodeTwoWithAReason) {
    struct Case { const char* script; const char* reason; };
    // Each script breaks one rule: an unknown verb, a bad duration, an unknown scene, missing
    // arguments, an unknown comparison, an open quote, an unpublished value and a frame rate of
    // zero. The reason is only a fragment of the message, so the rest of the wording may change
    // freely.
    for (Case c : {Case{"jump 3", "unknown verb 'jump'"}, Case{"step soon", "duration"},
                   Case{"load Nowhere", "no scene Nowhere"}, Case{"get", "takes 1 argument"},
                   Case{"expect get scene.active", "needs <query>"},
                   Case{"expect get scene.active >> 3", "unknown comparison"},
                   Case{"type \"unclosed", "unterminated quote"}, Case{"get no.such.value", "nothing is published"},
                   Case{"fps 0", "frames per second"}}) {
        ScriptSession r;
        EXPECT_EQ(r.Exec(c.script), 2) << c.script;
        EXPECT_NE(r.out.str().find(c.reason), std::string::npos) << c.script << " -> " << r.out.str();
    }
}

TEST(ScriptRunner, TokenizerKeepsQuotedTextAndDropsComments) {
    std::string err;
    // After the C++ escapes are resolved, the runner sees a quoted text with backslash-quote pairs
    // inside. The outer quotes vanish, the escaped ones stay as plain quotes, the space doesn't
    // split the text, and the # outside the quotes starts the comment.
    auto t = ScriptRunner::Tokenize("type NameInput \"Drifter \\\"42\\\"\"  # a comment", err);
    ASSERT_TRUE(err.empty());
    EXPECT_EQ(t, (std::vector<std::string>{"type", "NameInput", "Drifter \"42\""}));
    EXPECT_TRUE(ScriptRunner::Tokenize("   # only a comment", err).empty());
}

TEST(ScriptRunner, ObjectQueriesAndInputs) {
    ScriptSession r;
    EXPECT_EQ(r.Exec("load Demo\nexpect exists DemoCar == true\nexpect active Circuit == true\n"
                     "expect exists Nothing == false\ninput Throttle 0.75\n"),
              0)
        << r.out.str();
    // Reads the engine directly, which shows that the axis keeps its value after the script has
    // ended.
    EXPECT_FLOAT_EQ(r.engine.input().GetAxis("Throttle"), 0.75f);
}

TEST(ScriptRunner, SavedKeysThroughTheRealStore) {
    ScriptSession r;
    // SQLite gives each connection to :memory: a database of its own, so the sessions in this test
    // share no keys and leave no file behind.
    r.engine.services().Set<ISavedStore>(std::make_shared<SqliteSavedStore>(":memory:", r.engine.log()));
    // Reading the string PlayerName as an int gives 0 and no error. The final check shows that
    // saved-delete-all removes keys written earlier in the same script.
    EXPECT_EQ(r.Exec("expect saved-has Coins == false\n"
                     "save Coins int 12345\nsave PlayerName string \"Drifter 7\"\nsave PlayerLevelPoints float 37.02\n"
                     "expect saved-int Coins == 12345\nexpect saved-string PlayerName == \"Drifter 7\"\n"
                     "expect saved-float PlayerLevelPoints ~ 37.02 0.001\nexpect saved-int PlayerName == 0\n"
                     "saved-delete-all\nexpect saved-has Coins == false\n"),
              0)
        << r.out.str();
    // In turn: a fraction for an int, a number beyond the 32-bit range, a word that is no bool,
    // and a type the verb doesn't know. All are bad lines with code 2, not failed expectations.
    for (const char* bad : {"save Coins int 1.5", "save Coins int 99999999999", "save Flag bool maybe",
                            "save Coins long 3"}) {
        ScriptSession s;
        s.engine.services().Set<ISavedStore>(std::make_shared<SqliteSavedStore>(":memory:", s.engine.log()));
        EXPECT_EQ(s.Exec(bad), 2) << bad;
    }
    ScriptSession compare;
    compare.engine.services().Set<ISavedStore>(std::make_shared<SqliteSavedStore>(":memory:", compare.engine.log()));
    // An expected value that starts with @ is itself a query, so this compares two saved keys: 7
    // with 7. The next run changes only B to 8 and relies on A still being stored, hence code 1;
    // an unknown query after the @ makes the line bad, hence 2.
    EXPECT_EQ(compare.Exec("save A int 7\nsave B int 7\nexpect saved-int A == @saved-int:B\n"), 0) << compare.out.str();
    EXPECT_EQ(compare.Exec("save B int 8\nexpect saved-int A == @saved-int:B\n"), 1);
    EXPECT_EQ(compare.Exec("expect saved-int A == @nosuch:B\n"), 2);
    // This session never gets a store, so even a plain read must end with an error message.
    ScriptSession none;
    EXPECT_EQ(none.Exec("saved-int Coins"), 2);
    EXPECT_NE(none.out.str().find("no saved store"), std::string::npos);
}

// Each printed line read back as JSON; the reader refuses bytes that are not UTF-8, as the game's
// readers (and a player's tools) would.
std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    // parse throws on malformed JSON, which the caller turns into a test failure. getline drops
    // the line ends, so a final newline doesn't add an empty line.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(ScriptRunner, LinesWithBytesThatAreNotUtf8GiveCleanJson) {
    const std::string mark = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        std::string script;
        int code;
        std::string said;  // what the last printed line holds, with the bad bytes replaced
    };
    // A hex escape in C++ takes in all hex digits that follow it, so a letter from a to f right
    // behind one would change the byte; the texts go on with a space, m or t instead. The bytes
    // cover ones that can't start a character, characters cut short, an overlong form and a
    // surrogate.
    const Case cases[] = {
        {"jump\xFF\xFE", 2, "unknown verb 'jump" + mark + mark + "'"},
        {"log caf\xE9 \xC3", 0, "caf" + mark},
        {"get scene.\xE2\x82", 2, "nothing is published as scene." + mark},
        {"load Demo\nexpect get scene.active == \"De\xF0\x9Fmo\"", 1, "De" + mark},
        {"save PlayerName string Dri\xC0\xAFter\nsaved-string PlayerName", 0, "Dri" + mark + mark + "ter"},
        {"load \xED\xA0\x80", 2, "no scene " + mark},
    };
    for (const Case& c : cases) {
        ScriptSession r;
        r.engine.services().Set<ISavedStore>(std::make_shared<SqliteSavedStore>(":memory:", r.engine.log()));
        ASSERT_EQ(r.Exec(c.script), c.code) << r.out.str();
        std::vector<nlohmann::json> lines;
        ASSERT_NO_THROW(lines = Lines(r.out.str())) << r.out.str();
        ASSERT_FALSE(lines.empty());
        // dump leaves non-ASCII characters as they are by default, so the mark's three bytes can
        // be searched for directly.
        EXPECT_NE(lines.back().dump().find(c.said), std::string::npos) << lines.back().dump();
    }
}

// A loop that hands control back between lines (the browser's) runs the same script to the same
// output, and a failed line ends it there with the same code.
TEST(ScriptRunner, ALineAtATimeRunsLikeTheWholeText) {
    // One script for each way to end: success with 0, an expectation that fails because only 2
    // frames have run, and an unknown verb. The last two have a further step that must not run.
    const std::string scripts[] = {
        "fps 50\nstep 10f\nexpect get time.frame == 10\nget time.frame\n",
        "step 2f\nexpect get time.frame == 3\nstep 5f\n",
        "step 1f\nbogus-verb\nstep 1f\n",
    };
    for (const std::string& text : scripts) {
        ScriptSession whole;
        const int wholeCode = whole.Exec(text);
        ScriptSession stepped;
        ASSERT_TRUE(stepped.runner.Begin(text));
        // Starts at 1 because the call that returns false ends the loop without being counted in
        // its body.
        int calls = 1;
        while (stepped.runner.RunNextLine()) ++calls;
        EXPECT_FALSE(stepped.runner.RunNextLine()) << "an ended script stays ended";
        EXPECT_EQ(stepped.runner.exitCode(), wholeCode) << text;
        EXPECT_EQ(stepped.out.str(), whole.out.str()) << text;
        // Equal frame counts show that the step after a failed line was skipped in both ways of
        // running.
        EXPECT_EQ(stepped.engine.time().frameCount(), whole.engine.time().frameCount()) << text;
        EXPECT_GE(calls, 2) << text;
    }
}

TEST(ScriptRunner, AScriptFileThatCannotBeReadFailsAtBegin) {
    ScriptSession r;
    // The failure is already recorded here: the runner counts as ended, with code 2, before any
    // line has been asked for.
    EXPECT_FALSE(r.runner.BeginFile("/no/such/script.txt"));
    EXPECT_FALSE(r.runner.RunNextLine());
    EXPECT_EQ(r.runner.exitCode(), 2);
    EXPECT_NE(r.out.str().find("cannot read script file"), std::string::npos);
}

}  // namespace
}  // namespace smk
