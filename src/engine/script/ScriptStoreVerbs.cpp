// The runner's verbs for saved keys, through the engine's saved store.
#include "engine/script/ScriptStoreVerbs.h"

#include "engine/core/Engine.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/ScriptValues.h"
#include "engine/store/ISavedStore.h"

namespace smk {

namespace {
constexpr const char* kNoStore = "the game has no saved store";
using Answer = ScriptRunner::Answer;

// The result follows the runner's Command rule: empty when the write worked, otherwise the reason.
// string and bool are handled before the number parse, so 12 saved as a string stays text, and a
// bool has to be spelled true or false, not 1 or 0.
std::string Save(ISavedStore& s, const std::string& key, const std::string& type, const std::string& text) {
    if (type == "string") return s.SetString(key, text) ? "" : "the write failed";
    if (type == "bool") {
        if (text != "true" && text != "false") return "a bool is true or false";
        return s.SetBool(key, text == "true") ? "" : "the write failed";
    }
    // ParseNumber also takes true and false, so type int with the text true stores 1.
    auto v = ParseNumber(text);
    if (!v) return "'" + text + "' is not a number";
    if (type == "float") return s.SetFloat(key, static_cast<float>(*v)) ? "" : "the write failed";
    if (type == "int") {
        // Truncating and widening back finds a fraction: 2.5 becomes 2 and is refused, while 3.0
        // passes. 2147483648 is one past the largest int and is refused too.
        if (*v != static_cast<double>(static_cast<long long>(*v)) || *v < -2147483648.0 || *v > 2147483647.0)
            return "'" + text + "' is not a 32-bit whole number";
        return s.SetInt(key, static_cast<int>(*v)) ? "" : "the write failed";
    }
    return "type is int, float, string or bool";
}
}  // namespace

void AddStoreVerbs(ScriptRunner& runner, Engine& engine) {
    Engine* e = &engine;
    // The store is looked up when a verb runs, not here, so it may be registered after the verbs.
    // The lambdas keep a bare Engine pointer, so the engine must outlive their use.
    auto store = [e]() { return e->services().Get<ISavedStore>(); };
    runner.AddQuery("saved-int", 1, [store](const ScriptRunner::Args& a) -> Answer {
        if (!store()) return Answer::Fail(kNoStore);
        return Answer::Of(static_cast<long long>(store()->GetInt(a[0])));
    });
    runner.AddQuery("saved-float", 1, [store](const ScriptRunner::Args& a) -> Answer {
        if (!store()) return Answer::Fail(kNoStore);
        // Widening shows the float's rounding: 0.1 saved as a float comes back as about
        // 0.1000000015.
        return Answer::Of(static_cast<double>(store()->GetFloat(a[0])));
    });
    runner.AddQuery("saved-string", 1, [store](const ScriptRunner::Args& a) -> Answer {
        if (!store()) return Answer::Fail(kNoStore);
        return Answer::Of(store()->GetString(a[0]));
    });
    runner.AddQuery("saved-bool", 1, [store](const ScriptRunner::Args& a) -> Answer {
        if (!store()) return Answer::Fail(kNoStore);
        return Answer::Of(store()->GetBool(a[0]));
    });
    runner.AddQuery("saved-has", 1, [store](const ScriptRunner::Args& a) -> Answer {
        if (!store()) return Answer::Fail(kNoStore);
        return Answer::Of(store()->HasKey(a[0]));
    });
    // The minimum of three arguments is what a[0] to a[2] rely on.
    runner.AddCommand("save", 3, [store](const ScriptRunner::Args& a) -> std::string {
        if (!store()) return kNoStore;
        return Save(*store(), a[0], a[1], a[2]);
    });
    runner.AddCommand("saved-delete-all", 0, [store](const ScriptRunner::Args&) -> std::string {
        if (!store()) return kNoStore;
        return store()->DeleteAll() ? "" : "deleting failed";
    });
}

}  // namespace smk
