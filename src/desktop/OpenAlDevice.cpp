/*
 * Opens an OpenAL device, makes a context current on it and, when the device has EFX, looks up the
 * filter functions. Both factories wrap the raw device in an object before calling MakeContext, so
 * when that fails they return null and the destructor releases what was already made. The loopback
 * path also hands over a render function, and its presence decides whether Render pulls the mix or
 * returns zeros.
 */
#include "desktop/OpenAlDevice.h"

namespace smk {

namespace {
constexpr int kLoopbackChannels = 2;
constexpr const char* kLoopbackExtension = "ALC_SOFT_loopback";
constexpr const char* kEfxExtension = "ALC_EXT_EFX";

template <class F>
F Proc(const char* name) {
    return reinterpret_cast<F>(alGetProcAddress(name));
}
}  // namespace

OpenAlDevice::OpenAlDevice(ALCdevice* device, int sampleRate, LPALCRENDERSAMPLESSOFT render)
    : device_(device), renderSamples_(render), sampleRate_(sampleRate) {
    const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = n ? n : "OpenAL";
}

OpenAlDevice::~OpenAlDevice() {
    if (context_) {
        // A context must not be current while it is destroyed, and it has to be gone before its
        // device can be closed.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

bool OpenAlDevice::MakeContext(const ALCint* attributes, std::string& error) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        error = "OpenAL could not make a context on " + name_;
        return false;
    }
    // The lookups wait until the context is current. If one of them yields null, available()
    // reports false for the whole set.
    if (alcIsExtensionPresent(device_, kEfxExtension)) {
        efx_.GenFilters = Proc<LPALGENFILTERS>("alGenFilters");
        efx_.DeleteFilters = Proc<LPALDELETEFILTERS>("alDeleteFilters");
        efx_.Filteri = Proc<LPALFILTERI>("alFilteri");
        efx_.Filterf = Proc<LPALFILTERF>("alFilterf");
    }
    // The device may run at another rate than the one asked for, and OpenDefault passes 0, so a
    // positive rate reported here replaces the stored one.
    ALCint rate = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
    if (rate > 0) sampleRate_ = rate;
    return true;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenDefault(std::string& error) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        error = "no OpenAL output device could be opened";
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> out(new OpenAlDevice(dev, 0, nullptr));
    if (!out->MakeContext(nullptr, error)) return nullptr;
    return out;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, kLoopbackExtension)) {
        error = "OpenAL has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* dev = open ? open(nullptr) : nullptr;
    if (!dev || !render) {
        error = "the OpenAL loopback device did not open";
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> out(new OpenAlDevice(dev, sampleRate, render));
    // Key and value pairs ended by 0. The stereo float format has to match the buffer that Render
    // allocates.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    if (!out->MakeContext(attributes, error)) return nullptr;
    return out;
}

std::vector<float> OpenAlDevice::Render(int frames) {
    // 480 frames give 960 floats; a zero or negative count gives an empty vector.
    std::vector<float> out(static_cast<size_t>(frames > 0 ? frames : 0) * kLoopbackChannels, 0.0f);
    if (renderSamples_ && frames > 0) renderSamples_(device_, out.data(), frames);
    return out;
}

}  // namespace smk
