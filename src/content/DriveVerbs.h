#pragma once
// Script verbs for driving tests of the player's car: put it somewhere on the map at a speed,
// lift it for a drop, and read its velocity, position, how high it bounced on landing and what
// the chase camera stands in.
// See docs/scripting.md.
namespace smk {

class Engine;
class ScriptRunner;

void AddDriveVerbs(ScriptRunner& runner, Engine& engine);

}  // namespace smk
