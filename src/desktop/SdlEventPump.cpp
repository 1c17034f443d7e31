/*
 * Drains SDL's event queue once per Poll and sorts each event into driving controls, UI pointers,
 * typed text or window actions. Keys, queued button presses and the controllers' current state
 * gather in one DrivingControls object, which reaches the engine only through ApplyControls, so
 * Poll has to come first in a frame. Whether a text field has the focus decides who gets the
 * keyboard, and this is checked again after every event. Pointer positions are converted to
 * drawable pixels measured from the bottom left before the event system sees them.
 */
#include "desktop/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>

#include "desktop/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace smk {

SdlEventPump::SdlEventPump(Engine& engine, SdlWindow& window) : engine_(engine), window_(window) {
    // Touches arrive as fingers; SDL's copies of them as mouse clicks would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Controllers that are already plugged in are announced as added events, so pads_ fills
    // through HandleDevice and needs no scan here.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL can start with text input switched on; stopping it makes SDL agree with textInput_,
    // which starts as false. UpdateTextInput acts only on a change and would not correct a
    // mismatch.
    SDL_StopTextInput();
}

SdlEventPump::~SdlEventPump() {
    // The controllers are closed while their subsystem is still running.
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

DriveKey SdlEventPump::KeyFor(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP: return DriveKey::Throttle;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN: return DriveKey::Brake;
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT: return DriveKey::SteerLeft;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT: return DriveKey::SteerRight;
        case SDL_SCANCODE_SPACE: return DriveKey::Handbrake;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return DriveKey::Nitro;
        case SDL_SCANCODE_H: return DriveKey::Horn;
        case SDL_SCANCODE_R: return DriveKey::Respawn;
        case SDL_SCANCODE_C: return DriveKey::Camera;
        case SDL_SCANCODE_ESCAPE: return DriveKey::Back;
        // Count stands for "no control". HandleKey passes it on to SetKey unfiltered, so a key
        // without a meaning arrives there as Count.
        default: return DriveKey::Count;
    }
}

DriveKey SdlEventPump::PadButtonFor(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_B: return DriveKey::Horn;
        case SDL_CONTROLLER_BUTTON_BACK: return DriveKey::Respawn;
        case SDL_CONTROLLER_BUTTON_Y: return DriveKey::Camera;
        case SDL_CONTROLLER_BUTTON_START: return DriveKey::Back;
        default: return DriveKey::Count;
    }
}

// With a 1280x720 window and a 2560x1440 drawable both factors are 2, so the point (100, 20)
// becomes (200, (720 - 20) * 2) = (200, 1400). A window side of zero uses a factor of 1 instead of
// dividing by it.
Vector2 SdlEventPump::FromWindow(int x, int y) const {
    const Resolution win = window_.windowSize(), px = window_.drawableSize();
    const float sx = win.width > 0 ? static_cast<float>(px.width) / static_cast<float>(win.width) : 1.0f;
    const float sy = win.height > 0 ? static_cast<float>(px.height) / static_cast<float>(win.height) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(win.height - y) * sy};
}

// SDL gives finger positions as fractions of the window from the top left, so no window size is
// needed: y = 0.25 on a drawable 1080 pixels high becomes 0.75 * 1080 = 810.
Vector2 SdlEventPump::FromTouch(float x, float y) const {
    const Resolution px = window_.drawableSize();
    return {x * static_cast<float>(px.width), (1.0f - y) * static_cast<float>(px.height)};
}

// Used when the window loses the focus, since the matching releases may never arrive and a press
// would stay held. The event system is told about each finger before the list that holds their ids
// is cleared.
void SdlEventPump::CancelPointers() {
    EventSystem& es = EventSystem::Of(engine_);
    for (auto& [finger, id] : touches_.fingers()) es.PointerCancel(id);
    touches_.Clear();
    if (mouseDown_) es.PointerCancel(EventSystem::kMousePointerId);
    mouseDown_ = false;
}

void SdlEventPump::HandleKey(const SDL_Event& e, bool playerControls) {
    const bool down = e.type == SDL_KEYDOWN;
    const SDL_Scancode sc = e.key.keysym.scancode;
    // The window's own keys come first, so they work while a text field has the focus or a script
    // drives. Alt+Enter in particular must be caught before the plain Return below submits the
    // text.
    if (down && (sc == SDL_SCANCODE_F11 || (sc == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        window_.SetFullScreen(!window_.fullScreen());
        return;
    }
    if (down && sc == SDL_SCANCODE_F3) {
        physicsDebugToggle_ = true;
        return;
    }
    EventSystem& es = EventSystem::Of(engine_);
    if (es.focused()) {
        // The keyboard belongs to the text field while it has the focus.
        if (!down) return;
        // Only editing keys are handled here; the characters themselves arrive as SDL_TEXTINPUT
        // events in Poll. Key releases can be dropped because UpdateTextInput let go of all
        // controls when the field took the focus.
        if (sc == SDL_SCANCODE_BACKSPACE) es.Backspace();
        else if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) es.SubmitText();
        else if (sc == SDL_SCANCODE_ESCAPE) es.ClearFocus();
        return;
    }
    // Auto-repeat sends further key-down events for a key that is already held, which must not
    // count as new presses.
    if (!playerControls || e.key.repeat) return;
    controls_.SetKey(KeyFor(sc), down);
}

void SdlEventPump::HandlePointer(const SDL_Event& e) {
    EventSystem& es = EventSystem::Of(engine_);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL made from a touch are skipped here as well as by the hint in
            // the constructor, since the finger events already cover them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            if (mouseDown_) es.PointerDown(EventSystem::kMousePointerId, FromWindow(e.button.x, e.button.y));
            else es.PointerUp(EventSystem::kMousePointerId, FromWindow(e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) es.PointerMove(EventSystem::kMousePointerId, FromWindow(e.motion.x, e.motion.y));
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            int x = 0, y = 0;
            // The wheel event is used for its amounts only; the place to scroll at is the mouse's
            // current position in window points.
            SDL_GetMouseState(&x, &y);
            es.Scroll(FromWindow(x, y), Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
            return;
        }
        case SDL_FINGERDOWN:
            // Press gives SDL's finger id a pointer id, Find looks it up during motion, and
            // Release returns it for the last time. A motion or release with no known finger, for
            // example after CancelPointers, is ignored.
            es.PointerDown(touches_.Press(e.tfinger.fingerId), FromTouch(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            if (auto id = touches_.Find(e.tfinger.fingerId)) es.PointerMove(*id, FromTouch(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERUP:
            if (auto id = touches_.Release(e.tfinger.fingerId)) es.PointerUp(*id, FromTouch(e.tfinger.x, e.tfinger.y));
            return;
        default: return;
    }
}

void SdlEventPump::HandleDevice(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added controller `which` is a device index, as SDL_GameControllerOpen expects;
        // for a removed one it is the instance id, which is why the loop below compares instance
        // ids.
        if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(p);
        return;
    }
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != e.cdevice.which) continue;
        SDL_GameControllerClose(*it);
        // Erasing invalidates the iterator, so the function must return without another loop step.
        pads_.erase(it);
        return;
    }
}

// Merges all controllers into one state: the stronger stick, the deepest trigger, and a button if
// it is down on any of them. It starts from a fresh GamepadState each time, so a controller that
// was unplugged while held leaves nothing pressed.
void SdlEventPump::ReadControllers() {
    GamepadState pad;
    for (SDL_GameController* p : pads_) {
        auto button = [p](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(p, b) != 0; };
        pad.steer = DrivingControls::Stronger(pad.steer, DrivingControls::StickValue(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX)));
        pad.throttle = std::max(pad.throttle, DrivingControls::TriggerValue(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
        pad.brake = std::max(pad.brake, DrivingControls::TriggerValue(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
        pad.handbrake = pad.handbrake || button(SDL_CONTROLLER_BUTTON_A);
        pad.nitro = pad.nitro || button(SDL_CONTROLLER_BUTTON_X);
        pad.horn = pad.horn || button(SDL_CONTROLLER_BUTTON_B);
        pad.camera = pad.camera || button(SDL_CONTROLLER_BUTTON_Y);
        pad.respawn = pad.respawn || button(SDL_CONTROLLER_BUTTON_BACK);
        pad.back = pad.back || button(SDL_CONTROLLER_BUTTON_START);
    }
    controls_.SetGamepad(pad);
}

void SdlEventPump::UpdateTextInput() {
    const bool want = EventSystem::Of(engine_).focused() != nullptr;
    if (want == textInput_) return;
    textInput_ = want;
    if (want) {
        SDL_StartTextInput();
        // HandleKey ignores key releases while a field has the focus, so a throttle key held at
        // that moment would otherwise stay down.
        controls_.ReleaseAll();
    } else {
        SDL_StopTextInput();
    }
}

bool SdlEventPump::Poll(bool playerControls) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Closing only clears the result; the remaining events are still handled before Poll
            // returns.
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: HandleKey(e, playerControls); break;
            case SDL_TEXTINPUT: EventSystem::Of(engine_).TypeText(e.text.text); break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED: HandleDevice(e); break;
            case SDL_CONTROLLERBUTTONDOWN:
                // A tap that goes down and up between two frames would be missed by
                // ReadControllers, which sees only the current state, so the press is queued from
                // its event.
                if (playerControls) controls_.QueuePress(PadButtonFor(e.cbutton.button));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    controls_.ReleaseAll();
                    CancelPointers();
                }
                break;
            default: HandlePointer(e); break;
        }
        // Runs after each event so that a click which focuses a field takes effect before the next
        // key is handled.
        UpdateTextInput();
    }
    // The focus can also change outside this loop, so it is checked even when no event was
    // waiting.
    UpdateTextInput();
    if (playerControls) ReadControllers();
    return open;
}

// Reading clears the flag, so one press is reported to one caller only.
bool SdlEventPump::TakePhysicsDebugToggle() {
    const bool toggled = physicsDebugToggle_;
    physicsDebugToggle_ = false;
    return toggled;
}

void SdlEventPump::ApplyControls() { controls_.Apply(engine_.input()); }

}  // namespace smk
