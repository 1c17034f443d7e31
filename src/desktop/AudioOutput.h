#pragma once
// Plugs the sound card into the engine: the OpenAL back end when a device opens, otherwise the
// engine keeps its null back end (sources still play, nothing is heard) and the log says why.
namespace smk {

class Engine;

// True when OpenAL output is in use.
bool InstallAudioOutput(Engine& engine);

}  // namespace smk
