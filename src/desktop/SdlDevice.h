#pragma once
// The device facade on a desktop: the display's modes, the window's size and full-screen state,
// frame rate and vsync, the screen saver, the system language, the local clock and the browser.
//
// Full screen always uses the desktop's own mode (no mode switch, so the desktop never flickers):
// a full-screen resolution below it is drawn at that size and stretched up, by setting the
// renderer's render scale from the longer sides of the two, so a phone-style portrait request
// (width and height swapped) still gets the right sharpness.
#include <string>
#include <vector>

#include "desktop/RendererSettings.h"
#include "desktop/SdlWindow.h"
#include "engine/core/Device.h"

namespace smk {

class SdlDevice : public IDevice {
public:
    SdlDevice(SdlWindow& window, RendererSettings& renderer);

    std::vector<Resolution> SupportedResolutions() const override;
    Resolution CurrentResolution() const override;
    bool fullScreen() const override { return window_.fullScreen(); }
    void SetResolution(int width, int height, bool fullScreen) override;
    int targetFrameRate() const override { return frameRate_; }
    void SetTargetFrameRate(int fps) override { frameRate_ = fps; }
    bool vSync() const override { return window_.vsync(); }
    void SetVSync(bool on) override { window_.SetVSync(on); }
    bool neverSleep() const override { return neverSleep_; }
    void SetNeverSleep(bool on) override;
    std::string SystemLanguage() const override;
    LocalTime Now() const override;
    // Only web addresses (http and https) are handed to the browser.
    bool OpenUrl(const std::string& url) override;
    // SDL's own phone and tablet platforms; a desktop (or a browser on one) is not.
    bool isPhone() const override;
    static bool IsPhonePlatform(const std::string& platform);

    // True for an address the browser may be asked to open.
    static bool IsWebAddress(const std::string& url);
    // Distinct sizes, smallest first, from display modes as SDL lists them.
    static std::vector<Resolution> DistinctSizes(std::vector<Resolution> modes);
    // The render scale that draws a full-screen `requested` size on a `screen`-sized display.
    static float FullScreenScale(Resolution requested, Resolution screen);

private:
    SdlWindow& window_;
    RendererSettings& renderer_;
    int frameRate_ = -1;
    bool neverSleep_ = false;
    Resolution requested_;
};

}  // namespace smk
