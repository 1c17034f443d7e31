/*
 * Runs the game without a window by feeding a script to a ScriptRunner and returning its result as
 * the exit code. The command line's script is used if there is one, otherwise the demo from the
 * assets folder. Failures before a script runs are written to the output as one JSON line with ok
 * set to false.
 */
#include "apps/HeadlessGame.h"

#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "apps/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/script/JsonText.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/StorePath.h"

namespace smk {

namespace {
constexpr const char* kDemoScript = "scripts/demo.txt";
}

CommandLine DemoStoreFor(const CommandLine& cl) {
    CommandLine run = cl;
    // A given script without --store keeps store empty, and SetUpGame then picks the default path.
    if (run.script.empty() && run.store.empty()) run.store = std::string(kStoreInMemory);
    return run;
}

int RunHeadless(const CommandLine& given, std::ostream& out) {
    const CommandLine cl = DemoStoreFor(given);
    EngineOptions options;
    options.seed = cl.seed.value_or(0);
    Engine engine(options);
    if (std::string why = SetUpGame(engine, cl); !why.empty()) {
        out << JsonText(nlohmann::json{{"ok", false}, {"error", "cannot start: " + why}}) << "\n";
        return 1;
    }
    ScriptRunner runner(engine, out);
    AddGameVerbs(runner, engine);
    if (!cl.script.empty()) return runner.RunFile(cl.script);

    std::string demo = cl.assets + "/" + kDemoScript;
    if (!std::filesystem::exists(demo)) {
        out << JsonText(nlohmann::json{{"ok", false}, {"error", "the demo script is missing: " + demo}}) << "\n";
        // 2 marks a missing demo script, 1 a failed setup.
        return 2;
    }
    engine.log().Info("No display or --headless: playing the headless demo drive");
    int code = runner.RunFile(demo);
    engine.log().Info(code == 0 ? "Demo drive finished" : "Demo drive stopped early");
    return code;
}

}  // namespace smk
