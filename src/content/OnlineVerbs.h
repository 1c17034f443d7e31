#pragma once
// Runner verbs of an online drive: `kick NAME` (the drive's kick, as the phone's contact line
// asks it), `screenshot-start` and `screenshot-finish` (what the screenshot taker announces), and
// `await NAME OP VALUE`, which runs frames (at most 20 s) until a published value meets the test.
namespace smk {
class Engine;
class ScriptRunner;
void AddOnlineVerbs(ScriptRunner& runner, Engine& engine);
}  // namespace smk
