#pragma once
// Turns SDL's events into the game's: keys and game controllers into the driving controls,
// the mouse and fingers into UI pointers (the mouse as the event system's mouse pointer, fingers
// numbered from 0), typed text into the focused input field, and the window's close, focus and
// full-screen keys (F11, Alt+Enter) and the physics outlines' key (F3) into what they mean.
#include <vector>

#include "desktop/DrivingControls.h"
#include "desktop/TouchPointers.h"
#include "engine/math/Vector2.h"

union SDL_Event;
struct _SDL_GameController;

namespace smk {

class Engine;
class SdlWindow;

class SdlEventPump {
public:
    SdlEventPump(Engine& engine, SdlWindow& window);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Handles every waiting event. With `playerControls` off (a script drives) keys and
    // controllers are left alone. Returns false once the player closed the window.
    bool Poll(bool playerControls);
    // Writes the controls into the engine's input record (before a frame).
    void ApplyControls();
    DrivingControls& controls() { return controls_; }
    // True once after F3 was pressed: the physics outlines are to be switched.
    bool TakePhysicsDebugToggle();
    int controllerCount() const { return static_cast<int>(pads_.size()); }

    // A key's meaning while driving, by its place on the keyboard (SDL scancode).
    static DriveKey KeyFor(int scancode);
    // What a controller button presses among the button controls (SDL controller button);
    // DriveKey::Count for the ones read as axes or not used.
    static DriveKey PadButtonFor(int button);

private:
    void HandleKey(const SDL_Event& e, bool playerControls);
    void HandlePointer(const SDL_Event& e);
    void HandleDevice(const SDL_Event& e);
    void ReadControllers();
    void UpdateTextInput();
    // A window point (top-left origin) in drawable pixels with the origin at the bottom left.
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromTouch(float x, float y) const;
    void CancelPointers();

    Engine& engine_;
    SdlWindow& window_;
    DrivingControls controls_;
    TouchPointers touches_;
    std::vector<_SDL_GameController*> pads_;
    bool textInput_ = false;
    bool mouseDown_ = false;
    bool physicsDebugToggle_ = false;
};

}  // namespace smk
