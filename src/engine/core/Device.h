#pragma once
// The device facade: screen resolutions, frame rate, sleep, language and the local clock. The
// desktop build fills it from SDL; headless runs and tests use HeadlessDevice, which keeps state.
#include <memory>
#include <string>
#include <vector>

namespace smk {

class Engine;

struct Resolution {
    int width = 0;
    int height = 0;
    bool operator==(const Resolution&) const = default;
};

struct LocalTime {
    int hour = 0;
    int minute = 0;
};

class IDevice {
public:
    virtual ~IDevice() = default;
    // Smallest first, as devices list them.
    virtual std::vector<Resolution> SupportedResolutions() const = 0;
    virtual Resolution CurrentResolution() const = 0;
    virtual bool fullScreen() const = 0;
    virtual void SetResolution(int width, int height, bool fullScreen) = 0;
    virtual int targetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual bool vSync() const = 0;
    virtual void SetVSync(bool on) = 0;
    // True once the screen is kept from dimming or sleeping.
    virtual bool neverSleep() const = 0;
    virtual void SetNeverSleep(bool on) = 0;
    // The operating system's language as an English name ("English", "Italian", ...).
    virtual std::string SystemLanguage() const = 0;
    virtual LocalTime Now() const = 0;
    // Opens an address in the system browser; false when it could not.
    virtual bool OpenUrl(const std::string& url) = 0;
    // True on a phone (or a tablet): a desktop keeps the window the player chose.
    virtual bool isPhone() const = 0;

    // The engine's device; a HeadlessDevice when none was provided.
    static IDevice& Of(Engine& engine);
};

// A device without a screen: it remembers what was set, and its values can be set by tests.
class HeadlessDevice : public IDevice {
public:
    HeadlessDevice();
    std::vector<Resolution> SupportedResolutions() const override { return resolutions; }
    Resolution CurrentResolution() const override { return current; }
    bool fullScreen() const override { return full; }
    void SetResolution(int width, int height, bool fullScreen) override;
    int targetFrameRate() const override { return frameRate; }
    void SetTargetFrameRate(int fps) override { frameRate = fps; }
    bool vSync() const override { return vsync; }
    void SetVSync(bool on) override { vsync = on; }
    bool neverSleep() const override { return sleepNever; }
    void SetNeverSleep(bool on) override { sleepNever = on; }
    // The set language, or the one of the process locale (LC_ALL, LC_MESSAGES, LANG).
    std::string SystemLanguage() const override;
    LocalTime Now() const override;
    bool OpenUrl(const std::string& url) override;
    bool isPhone() const override { return phone; }

    std::vector<Resolution> resolutions;
    Resolution current{1280, 720};
    bool full = false;
    int frameRate = -1;
    bool vsync = false;
    bool sleepNever = false;
    std::string language;  // empty: read from the process locale
    bool fixedClock = false;
    LocalTime clock;
    std::vector<std::string> openedUrls;
    int resolutionChanges = 0;
    bool phone = false;  // a screenless run is no phone unless a test says so
};

// The language of a POSIX locale name ("it_IT.UTF-8" -> "Italian"); "English" for unknown ones.
std::string LanguageFromLocale(const std::string& locale);

}  // namespace smk
