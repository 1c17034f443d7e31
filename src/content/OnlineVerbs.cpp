#include "content/OnlineVerbs.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/script/ScriptRunner.h"

namespace smk {

namespace {
constexpr const char* kNoDrive = "there is no driving scene";
constexpr auto kAwaitLimit = std::chrono::seconds(20);
constexpr auto kAwaitPause = std::chrono::milliseconds(5);

// Whether a published value's text meets `op value` (==, != and contains on the text, >= and <=
// on numbers).
bool Meets(const std::string& text, const std::string& op, const std::string& value) {
    if (op == "==") return text == value;
    if (op == "!=") return text != value;
    if (op == "contains") return text.find(value) != std::string::npos;
    if (op == ">=") return std::atof(text.c_str()) >= std::atof(value.c_str());
    if (op == "<=") return std::atof(text.c_str()) <= std::atof(value.c_str());
    return false;
}
}  // namespace

void AddOnlineVerbs(ScriptRunner& runner, Engine& engine) {
    using Args = ScriptRunner::Args;
    // Runs frames, paced to the wall clock, until a published value meets the test: other games of
    // the room take their own time, however busy the machine is.
    ScriptRunner* r = &runner;
    Engine* e = &engine;
    runner.AddCommand("await", 3, [r, e](const Args& a) -> std::string {
        const auto until = std::chrono::steady_clock::now() + kAwaitLimit;
        for (;;) {
            const auto v = e->inspector().Read(a[0]);
            const std::string text = v ? Inspector::ToText(*v) : std::string();
            if (v && Meets(text, a[1], a[2])) return "";
            if (std::chrono::steady_clock::now() > until) return a[0] + " is still '" + text + "'";
            e->Frame(r->frameSeconds());
            std::this_thread::sleep_for(kAwaitPause);
        }
    });
    runner.AddCommand("kick", 1, [](const Args& a) -> std::string {
        GameplaySceneManager* m = GameplaySceneManager::Instance;
        if (!m) return kNoDrive;
        m->KickPlayer(a[0]);
        return "";
    });
    runner.AddCommand("screenshot-start", 0, [](const Args&) -> std::string {
        if (!GameplaySceneManager::Instance) return kNoDrive;
        GameplaySceneManager::Instance->OnScreenShotStarted.Invoke();
        return "";
    });
    runner.AddCommand("screenshot-finish", 0, [](const Args&) -> std::string {
        if (!GameplaySceneManager::Instance) return kNoDrive;
        GameplaySceneManager::Instance->OnScreenShotFinished.Invoke();
        return "";
    });
}

}  // namespace smk
