/*
 * Supplies the device state for runs without a screen: setters record plain values, and language
 * and time come from the process unless fixed ones were set.
 */
#include "engine/core/Device.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

#include "engine/core/Engine.h"

namespace smk {

IDevice& IDevice::Of(Engine& engine) {
    if (auto* d = engine.services().Get<IDevice>()) return *d;
    auto d = std::make_shared<HeadlessDevice>();
    // Registered so that later calls find this same device, with the settings already made on it.
    engine.services().Set<IDevice>(d);
    return *d;
}

HeadlessDevice::HeadlessDevice() : resolutions{{1280, 720}} {}

void HeadlessDevice::SetResolution(int width, int height, bool fullScreen) {
    current = {width, height};
    full = fullScreen;
    ++resolutionChanges;
}

std::string HeadlessDevice::SystemLanguage() const {
    if (!language.empty()) return language;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first variable that is set and not empty decides, even if its language is unknown
        // and reads as English.
        if (v && *v) return LanguageFromLocale(v);
    }
    return "English";
}

LocalTime HeadlessDevice::Now() const {
    if (fixedClock) return clock;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min};
}

bool HeadlessDevice::OpenUrl(const std::string& url) {
    openedUrls.push_back(url);
    return true;
}

std::string LanguageFromLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        // Only the leading letters count: "pt_BR.UTF-8" stops at the underscore and gives "pt".
        // The cast is needed because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "it") return "Italian";
    if (code == "fr") return "French";
    if (code == "nl") return "Dutch";
    if (code == "pt") return "Portuguese";
    if (code == "de") return "German";
    if (code == "es") return "Spanish";
    return "English";
}

}  // namespace smk
