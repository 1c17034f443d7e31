#pragma once
// The names of the driving axes and buttons in the engine's input record, defined once: the
// desktop controls and the on-screen controls write them, the player's car reads them, and the
// headless runner's `input` verb uses them too.
namespace smk::driving_controls {

// Axes.
inline constexpr const char* kThrottle = "Throttle";    // 0..1
inline constexpr const char* kBrake = "Brake";          // 0..1
inline constexpr const char* kSteer = "Steer";          // -1 (left) .. 1 (right)
inline constexpr const char* kHandbrake = "Handbrake";  // 0..1
inline constexpr const char* kNitro = "Nitro";          // 0..1

// Buttons.
inline constexpr const char* kHorn = "Horn";
inline constexpr const char* kRespawn = "Respawn";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kBack = "Back";

inline constexpr const char* kAxes[] = {kThrottle, kBrake, kSteer, kHandbrake, kNitro};
inline constexpr const char* kButtons[] = {kHorn, kRespawn, kCamera, kBack};

}  // namespace smk::driving_controls
