#pragma once
// Runner verbs of the traffic (docs/scripting.md): `police-chase DIST` puts the first police car
// DIST metres ahead of the player's car in the oncoming lane, facing it, and starts its chase; the query
// `police-chasing` answers how many police cars chase.
namespace smk {

class Engine;
class ScriptRunner;

void AddTrafficVerbs(ScriptRunner& runner, Engine& engine);

}  // namespace smk
