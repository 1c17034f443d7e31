#pragma once
// What every run of the game sets up on its engine, windowed or headless: the assets folder, the
// saved store, the settings file, the catalogue, the room client and the scenes.
#include <string>

#include "apps/CommandLine.h"

namespace smk {

class Engine;
class ScriptRunner;

// Empty on success; otherwise what stops the game from starting (a missing or malformed
// catalogue or map, named with its file and the problem).
std::string SetUpGame(Engine& engine, const CommandLine& cl);
// The verbs the game adds to the headless runner (rooms).
void AddGameVerbs(ScriptRunner& runner, Engine& engine);

}  // namespace smk
