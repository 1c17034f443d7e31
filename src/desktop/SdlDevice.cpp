/*
 * Answers the engine's questions about screen, language and clock by asking SDL, and turns a
 * resolution request into a window size or a render scale. SetResolution ties the parts together:
 * it takes the screen's size from SupportedResolutions, switches the window and sets the shared
 * renderer settings. The size asked for is remembered in full screen only, because
 * CurrentResolution can't read it back from the window there.
 */
#include "desktop/SdlDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

namespace smk {

SdlDevice::SdlDevice(SdlWindow& window, RendererSettings& renderer) : window_(window), renderer_(renderer) {}

// SDL lists a size once per refresh rate, so sizes repeat. Sorting by area and then width puts
// equal sizes side by side, which std::unique needs: 1200x1200 and 1600x900 share an area of
// 1,440,000, and the narrower comes first.
std::vector<Resolution> SdlDevice::DistinctSizes(std::vector<Resolution> modes) {
    std::erase_if(modes, [](const Resolution& r) { return r.width <= 0 || r.height <= 0; });
    std::sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        const long long pa = 1LL * a.width * a.height, pb = 1LL * b.width * b.height;
        return pa != pb ? pa < pb : a.width < b.width;
    });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

// Before the clamp, 1280x720 on a 2560x1440 screen gives 1280 / 2560 = 0.5, and so does 720x1280.
// A request larger than the screen stays at 1.
float SdlDevice::FullScreenScale(Resolution requested, Resolution screen) {
    const int want = std::max(requested.width, requested.height), have = std::max(screen.width, screen.height);
    if (want <= 0 || have <= 0) return 1.0f;
    return std::clamp(static_cast<float>(want) / static_cast<float>(have), RendererSettings::kMinRenderScale, 1.0f);
}

std::vector<Resolution> SdlDevice::SupportedResolutions() const {
    const int display = window_.displayIndex();
    std::vector<Resolution> modes;
    // A negative count reports an error; the loop then doesn't run and the fallback below supplies
    // the size.
    const int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back({m.w, m.h});
    }
    modes = DistinctSizes(std::move(modes));
    // Off-screen drivers list no real mode: the window's own size is then the only one there is.
    if (modes.empty()) modes.push_back(window_.drawableSize());
    return modes;
}

Resolution SdlDevice::CurrentResolution() const {
    if (window_.fullScreen() && requested_.width > 0) return requested_;
    return window_.drawableSize();
}

void SdlDevice::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return;
    if (fullScreen) {
        // The display's largest mode is the desktop's own, which full screen keeps.
        const Resolution screen = SupportedResolutions().back();
        window_.SetFullScreen(true);
        requested_ = {width, height};
        renderer_.renderScale = FullScreenScale(requested_, screen);
        return;
    }
    // Full screen is left before the size is set, and the scale goes back to 1 so that a window
    // isn't drawn at the last full-screen request's sharpness.
    window_.SetFullScreen(false);
    window_.SetSize(width, height);
    requested_ = {};
    renderer_.renderScale = 1.0f;
}

void SdlDevice::SetNeverSleep(bool on) {
    neverSleep_ = on;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

std::string SdlDevice::SystemLanguage() const {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The text is copied out before the list that owns it is freed.
        std::string language = locales[0].language ? locales[0].language : "";
        SDL_free(locales);
        if (!language.empty()) return LanguageFromLocale(language);
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageFromLocale(v);
    }
    return "English";
}

LocalTime SdlDevice::Now() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min};
}

bool SdlDevice::IsWebAddress(const std::string& url) {
    std::string scheme;
    for (char c : url) {
        if (c == ':') break;
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool web = (scheme == "http" || scheme == "https") && url.size() > scheme.size() + 3 &&
                     url.compare(scheme.size(), 3, "://") == 0;
    return web && std::none_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

bool SdlDevice::IsPhonePlatform(const std::string& platform) { return platform == "Android" || platform == "iOS"; }

bool SdlDevice::isPhone() const { return IsPhonePlatform(SDL_GetPlatform()); }

bool SdlDevice::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace smk
