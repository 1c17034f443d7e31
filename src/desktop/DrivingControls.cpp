#include "desktop/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "desktop/ControlNames.h"
#include "engine/core/Input.h"

namespace smk {

namespace {
constexpr float kStickMax = 32767.0f;

// Keys read as buttons (a press is an event); the others are axes, read by their level.
bool IsButtonKey(DriveKey k) {
    return k == DriveKey::Horn || k == DriveKey::Respawn || k == DriveKey::Camera || k == DriveKey::Back;
}
}  // namespace

void DrivingControls::SetKey(DriveKey key, bool down) {
    if (key == DriveKey::Count) return;
    const size_t i = static_cast<size_t>(key);
    if (down && !keys_[i] && IsButtonKey(key)) ++queuedPresses_[i];
    keys_[i] = down;
}

void DrivingControls::QueuePress(DriveKey key) {
    if (IsButtonKey(key)) ++queuedPresses_[static_cast<size_t>(key)];
}

void DrivingControls::ReleaseAll() {
    keys_.fill(false);
    queuedPresses_.fill(0);
    pad_ = GamepadState{};
}

bool DrivingControls::ButtonDown(DriveKey k, bool padDown) {
    const size_t i = static_cast<size_t>(k);
    bool down = keys_[i] || padDown;
    if (queuedPresses_[i] > 0) {
        // A press the frames have not seen yet: down now, or up first when the last frame read
        // down (the key was let go and pressed again, or tapped twice, since then).
        down = !shownDown_[i];
        if (down) --queuedPresses_[i];
    }
    shownDown_[i] = down;
    return down;
}

float DrivingControls::StickValue(int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / kStickMax, -1.0f, 1.0f);
    const float magnitude = std::fabs(v);
    if (magnitude <= kStickDeadZone) return 0.0f;
    const float scaled = (magnitude - kStickDeadZone) / (1.0f - kStickDeadZone);
    return v < 0.0f ? -scaled : scaled;
}

float DrivingControls::TriggerValue(int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / kStickMax, 0.0f, 1.0f);
    return v <= kTriggerDeadZone ? 0.0f : (v - kTriggerDeadZone) / (1.0f - kTriggerDeadZone);
}

float DrivingControls::Stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

void DrivingControls::Apply(Input& input) {
    auto on = [this](DriveKey k) { return key(k) ? 1.0f : 0.0f; };
    // Both arrows held cancel out, as two hands on a wheel would.
    const float keySteer = on(DriveKey::SteerRight) - on(DriveKey::SteerLeft);
    input.SetAxis(controls::kSteer, std::clamp(Stronger(keySteer, pad_.steer), -1.0f, 1.0f));
    input.SetAxis(controls::kThrottle, std::max(on(DriveKey::Throttle), pad_.throttle));
    input.SetAxis(controls::kBrake, std::max(on(DriveKey::Brake), pad_.brake));
    input.SetAxis(controls::kHandbrake, std::max(on(DriveKey::Handbrake), pad_.handbrake ? 1.0f : 0.0f));
    input.SetAxis(controls::kNitro, std::max(on(DriveKey::Nitro), pad_.nitro ? 1.0f : 0.0f));
    input.SetButton(controls::kHorn, ButtonDown(DriveKey::Horn, pad_.horn));
    input.SetButton(controls::kRespawn, ButtonDown(DriveKey::Respawn, pad_.respawn));
    input.SetButton(controls::kCamera, ButtonDown(DriveKey::Camera, pad_.camera));
    input.SetButton(controls::kBack, ButtonDown(DriveKey::Back, pad_.back));
}

}  // namespace smk
