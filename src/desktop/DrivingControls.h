#pragma once
// The player's driving controls, gathered from the keyboard and game controllers and written
// into the engine's input record under the names of ControlNames.h. Kept free of SDL so the
// mapping can be tested on its own; the event pump feeds it.
#include <array>
#include <cstddef>
#include <cstdint>

namespace smk {

class Input;

// What a key does while driving.
enum class DriveKey { Throttle, Brake, SteerLeft, SteerRight, Handbrake, Nitro, Horn, Respawn, Camera, Back, Count };

// The game controllers' combined state this frame (already past their dead zones).
struct GamepadState {
    float steer = 0.0f;     // -1..1
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    bool handbrake = false;
    bool nitro = false;
    bool horn = false;
    bool respawn = false;
    bool camera = false;
    bool back = false;
};

class DrivingControls {
public:
    // Stick travel that counts as resting: worn sticks never centre exactly.
    static constexpr float kStickDeadZone = 0.15f;
    // Trigger travel below which the pedal counts as released.
    static constexpr float kTriggerDeadZone = 0.05f;

    // A key going down or up. A button key's press is queued, so a tap that begins and ends
    // between two frames still shows as one frame down.
    void SetKey(DriveKey key, bool down);
    bool key(DriveKey k) const { return keys_[static_cast<std::size_t>(k)]; }
    // A controller's button press, seen as an event: queued like a key's, so a press shorter than
    // a frame still counts (the controller's level is read once per frame).
    void QueuePress(DriveKey key);
    void SetGamepad(const GamepadState& pad) { pad_ = pad; }
    // Everything let go (the window lost the focus, a text field took the keyboard).
    void ReleaseAll();

    // Writes every axis and button; called once before each engine frame. A queued press takes
    // this frame; presses queued behind one another are given a frame up between them.
    void Apply(Input& input);

    // A raw SDL stick value (-32768..32767) as -1..1 past the dead zone, rescaled so the output
    // still reaches the full range.
    static float StickValue(int16_t raw);
    // A raw trigger value (0..32767) as 0..1.
    static float TriggerValue(int16_t raw);
    // Of two readings of one axis, the one pushed further (keyboard or controller, whichever the
    // player is using).
    static float Stronger(float a, float b);

private:
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(DriveKey::Count);
    // True when the button (or the pad's) should read down this frame.
    bool ButtonDown(DriveKey k, bool padDown);

    std::array<bool, kKeyCount> keys_{};
    std::array<int, kKeyCount> queuedPresses_{};  // presses not yet shown to a frame
    std::array<bool, kKeyCount> shownDown_{};     // what the last frame read for each button key
    GamepadState pad_;
};

}  // namespace smk
