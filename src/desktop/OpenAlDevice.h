#pragma once
// An OpenAL Soft output device with its context made current: the sound card, or a loopback
// device that renders into memory (the audio tests measure what it plays). Also loads the EFX
// filter entry points when the device has them.
#include <memory>
#include <string>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

namespace smk {

struct EfxFunctions {
    LPALGENFILTERS GenFilters = nullptr;
    LPALDELETEFILTERS DeleteFilters = nullptr;
    LPALFILTERI Filteri = nullptr;
    LPALFILTERF Filterf = nullptr;
    bool available() const { return GenFilters && DeleteFilters && Filteri && Filterf; }
};

class OpenAlDevice {
public:
    // The system's default output; null (with the reason) when none opens.
    static std::unique_ptr<OpenAlDevice> OpenDefault(std::string& error);
    // A device that plays into memory as interleaved stereo floats at `sampleRate`.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate, std::string& error);
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    const EfxFunctions& efx() const { return efx_; }
    bool loopback() const { return renderSamples_ != nullptr; }
    int sampleRate() const { return sampleRate_; }
    const std::string& name() const { return name_; }
    // Loopback only: renders the next `frames` frames of the mix (two floats per frame).
    std::vector<float> Render(int frames);

private:
    OpenAlDevice(ALCdevice* device, int sampleRate, LPALCRENDERSAMPLESSOFT render);
    bool MakeContext(const ALCint* attributes, std::string& error);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    EfxFunctions efx_;
    int sampleRate_ = 0;
    std::string name_;
};

}  // namespace smk
