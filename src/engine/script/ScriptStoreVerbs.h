#pragma once
namespace smk {
class ScriptRunner;
class Engine;
// saved-int/-float/-string/-bool/-has KEY, save KEY TYPE VALUE, saved-delete-all.
void AddStoreVerbs(ScriptRunner& runner, Engine& engine);
}  // namespace smk
