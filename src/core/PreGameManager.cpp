/*
 * Prepares the device and picks the scene the game opens with. Start applies the settings, lowers
 * the resolution where the phone rules ask for it, then loads the result of FirstScene in the
 * background.
 */
#include "core/PreGameManager.h"

#include <cmath>

#include "core/SavedStateKeys.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/store/ISavedStore.h"

namespace smk {

namespace keys = SavedStateKeys;

Resolution PreGameManager::BootResolution(const Resolution& last, bool& change) {
    change = false;
    // Also keeps the division below away from a zero width.
    if (last.width <= 0) return last;
    const float s = kResolutionWidthBase / static_cast<float>(last.width);
    // Widths up to 720 stay as they are. A 1440 x 2960 mode gives s = 0.5 and returns 1480 x 720.
    if (s >= 1.f) return last;
    change = true;
    // The scaled height becomes the width: phones list their modes in portrait.
    return Resolution{static_cast<int>(std::floor(s * static_cast<float>(last.height))),
                      static_cast<int>(std::floor(s * static_cast<float>(last.width)))};
}

bool PreGameManager::UsesPhoneResolution(bool phone, const Resolution& last) {
    return phone && last.height > last.width;
}

std::string PreGameManager::FirstScene(Engine& engine) {
    const std::string menu(keys::kLastSceneOpenedDefault);
    auto* store = engine.services().Get<ISavedStore>();
    if (!store) return menu;
    // An online drive needs a room connection, which a fresh start lacks.
    if (store->GetBool(keys::kInternetConnectionActive, keys::kInternetConnectionActiveDefault)) return menu;
    std::string last = store->GetString(keys::kLastSceneOpened, keys::kLastSceneOpenedDefault);
    if (!engine.scenes().FindByName(last)) {
        engine.log().Warning("Stored last scene '" + last + "' is not a scene of the game; opening the menu");
        return menu;
    }
    return last;
}

void PreGameManager::Start() {
    if (enableMobileControls) enableMobileControls();
    IDevice& device = IDevice::Of(engine());
    device.SetNeverSleep(true);
    device.SetTargetFrameRate(kTargetFrameRate);
    auto modes = device.SupportedResolutions();
    // The emptiness test must come first, since back() on an empty list is undefined.
    if (!modes.empty() && UsesPhoneResolution(device.isPhone(), modes.back())) {
        bool change = false;
        Resolution r = BootResolution(modes.back(), change);
        if (change) device.SetResolution(r.width, r.height, true);
    }
    const std::string first = FirstScene(engine());
    engine().log().Info("Boot opens " + first);
    // Kept so that load() can expose the running load.
    load_ = engine().scenes().LoadSceneAsync(first);
}

}  // namespace smk
