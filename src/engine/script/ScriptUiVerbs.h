#pragma once
namespace smk {
class ScriptRunner;
class Engine;
// click/hold/release/drag/type/select OBJECT ..., and the queries text/visible/color/fill/value.
void AddUiVerbs(ScriptRunner& runner, Engine& engine);
}  // namespace smk
