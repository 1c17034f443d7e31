#pragma once
// Script verbs for the map's challenges: put the player's car just behind a traffic car and beside
// it, so a run can pass traffic closely at a chosen speed, and read what a speed trap measured.
// See docs/scripting.md.
namespace smk {

class Engine;
class ScriptRunner;

void AddChallengeVerbs(ScriptRunner& runner, Engine& engine);

}  // namespace smk
