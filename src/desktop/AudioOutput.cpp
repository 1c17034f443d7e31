/*
 * Tries to open the default OpenAL device and gives the audio system a back end built on it; on
 * failure the audio system is left untouched.
 */
#include "desktop/AudioOutput.h"

#include <string>

#include "desktop/OpenAlBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace smk {

bool InstallAudioOutput(Engine& engine) {
    std::string error;
    auto device = OpenAlDevice::OpenDefault(error);
    if (!device) {
        engine.log().Info("Sound is off: " + error);
        return false;
    }
    engine.log().Info("Sound plays through " + device->name());
    // The clock callback keeps this pointer, so the engine must outlive the back end.
    Engine* e = &engine;
    auto backend = std::make_unique<OpenAlBackend>(std::move(device), &engine.log(),
                                                   [e] { return e->time().unscaledTime(); });
    AudioSystem::Of(engine).SetBackend(std::move(backend));
    return true;
}

}  // namespace smk
