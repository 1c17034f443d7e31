#pragma once
// Script verbs for the map's props and the mystery box: drive the player's car at a named object,
// ask whether a prop broke or how many did, and give the menu's box a known content so a run can
// check what the prompt shows against what the store holds. See docs/scripting.md.
namespace smk {

class Engine;
class ScriptRunner;

void AddBoxVerbs(ScriptRunner& runner, Engine& engine);

}  // namespace smk
