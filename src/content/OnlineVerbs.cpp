#include "content/OnlineVerbs.h"

#include "core/GameplaySceneManager.h"
#include "engine/script/ScriptRunner.h"

namespace smk {

namespace {
constexpr const char* kNoDrive = "there is no driving scene";
}  // namespace

void AddOnlineVerbs(ScriptRunner& runner, Engine&) {
    using Args = ScriptRunner::Args;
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
