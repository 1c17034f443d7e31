#pragma once
// Runs in the boot scene: fixes the device settings once per run (on-screen controls, no sleep,
// 60 frames per second, a lighter resolution on tall phone screens) and then opens the menu, or
// the single-player drive the player was in when the game last ended.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace smk {

struct AsyncLoad;
struct Resolution;

class PreGameManager : public Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kResolutionWidthBase = 720.f;

    // Switches the vehicle package to its on-screen controls; set by the boot scene's builder
    // (the package lives in a layer this component does not name).
    std::function<void()> enableMobileControls;

    void Start() override;

    // The resolution the boot chooses for the last entry of a device's list, or the same size
    // when no change is needed (s = 720 / W; below 1 the scaled sizes are passed crosswise).
    static Resolution BootResolution(const Resolution& last, bool& change);
    // The lighter resolution is for phones, which list their modes in portrait; a desktop (or a
    // phone listing landscape modes) keeps the window size and mode the player chose.
    static bool UsesPhoneResolution(bool phone, const Resolution& last);
    // The first scene: the menu when the last run ended online, otherwise the stored last scene;
    // a stored name that is no scene of this game falls back to the menu.
    static std::string FirstScene(Engine& engine);

    const std::shared_ptr<AsyncLoad>& load() const { return load_; }

private:
    std::shared_ptr<AsyncLoad> load_;
};

}  // namespace smk
