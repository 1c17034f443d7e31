#pragma once
// The names under which the desktop controls write the engine's input record. The vehicle package
// reads the same record, so a keyboard, a game controller and the headless runner's `input` verb
// all drive the car the same way.
namespace smk::controls {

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

}  // namespace smk::controls
