#include "apps/HeadlessGame.h"

#include <filesystem>
#include <ostream>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SqliteSavedStore.h"
#include "engine/store/StorePath.h"

namespace smk {

namespace {
constexpr const char* kDemoScript = "scripts/demo.txt";
}

int RunHeadless(const CommandLine& cl, std::ostream& out) {
    EngineOptions options;
    options.seed = cl.seed.value_or(0);
    Engine engine(options);
    Resources::Of(engine).SetAssetsRoot(cl.assets);
    const std::filesystem::path storePath = cl.store.empty() ? DefaultStorePath() : std::filesystem::path(cl.store);
    engine.services().Set<ISavedStore>(std::make_shared<SqliteSavedStore>(storePath, engine.log()));
    RegisterScenes(engine);
    ScriptRunner runner(engine, out);
    if (!cl.script.empty()) return runner.RunFile(cl.script);

    std::string demo = cl.assets + "/" + kDemoScript;
    if (!std::filesystem::exists(demo)) {
        out << "{\"ok\":false,\"error\":\"the demo script is missing: " << demo << "\"}\n";
        return 2;
    }
    engine.log().Info("No display or --headless: playing the headless demo drive");
    int code = runner.RunFile(demo);
    engine.log().Info(code == 0 ? "Demo drive finished" : "Demo drive stopped early");
    return code;
}

}  // namespace smk
