#pragma once
// Script verbs for the map's races: drive the player's car into a race's start gate, and read the
// race (its phase, its opponents' progress and finishing times, the player's position, the
// results). See docs/scripting.md.
namespace smk {

class Engine;
class ScriptRunner;

void AddRaceVerbs(ScriptRunner& runner, Engine& engine);

}  // namespace smk
