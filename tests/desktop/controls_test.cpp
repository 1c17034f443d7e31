// The desktop controls: keys and controllers into the input record the vehicle package reads,
// fingers into UI pointer numbers.
#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop/ControlNames.h"
#include "desktop/DrivingControls.h"
#include "desktop/SdlEventPump.h"
#include "desktop/TouchPointers.h"
#include "engine/core/Input.h"

namespace smk {
namespace {

// Drives DrivingControls the way a frame does: SetKey, SetGamepad and QueuePress collect what the
// devices did, Apply writes the result into an Input, and EndFrame closes that frame so the next
// one can show a new press. Much of the testing is about presses that start and end between two
// Apply calls, which must be neither lost nor counted twice. The rest checks the fixed tables from
// SDL keys and controller buttons to DriveKey, the dead zones, and the numbers TouchPointers gives
// to fingers.
TEST(DrivingControls, KeysWriteTheirAxesAndButtons) {
    // Either axis or button is null, depending on which of the two the key writes; value matters
    // for axes only.
    struct Case { DriveKey key; const char* axis; const char* button; float value; };
    for (Case c : {Case{DriveKey::Throttle, controls::kThrottle, nullptr, 1.f},
                   Case{DriveKey::Brake, controls::kBrake, nullptr, 1.f},
                   Case{DriveKey::SteerLeft, controls::kSteer, nullptr, -1.f},
                   Case{DriveKey::SteerRight, controls::kSteer, nullptr, 1.f},
                   Case{DriveKey::Handbrake, controls::kHandbrake, nullptr, 1.f},
                   Case{DriveKey::Nitro, controls::kNitro, nullptr, 1.f},
                   Case{DriveKey::Horn, nullptr, controls::kHorn, 0.f},
                   Case{DriveKey::Respawn, nullptr, controls::kRespawn, 0.f},
                   Case{DriveKey::Camera, nullptr, controls::kCamera, 0.f},
                   Case{DriveKey::Back, nullptr, controls::kBack, 0.f}}) {
        DrivingControls dc;
        Input in;
        dc.SetKey(c.key, true);
        dc.Apply(in);
        // Every axis and button is read, not just the expected one, so a key that also moves
        // something else fails. The null test comes first because a std::string must not be built
        // from a null pointer, and the comparison is by text, not by address.
        for (const char* axis : controls::kAxes)
            EXPECT_FLOAT_EQ(in.GetAxis(axis), c.axis && std::string(axis) == c.axis ? c.value : 0.f) << axis;
        for (const char* button : controls::kButtons)
            EXPECT_EQ(in.GetButton(button), c.button && std::string(button) == c.button) << button;
        dc.SetKey(c.key, false);
        dc.Apply(in);
        if (c.button) {
            EXPECT_TRUE(in.GetButtonUp(c.button));
        }
        if (c.axis) {
            EXPECT_FLOAT_EQ(in.GetAxis(c.axis), 0.f);
        }
    }
}

TEST(DrivingControls, BothSteeringKeysCancelAndTheStrongerOfKeyboardAndPadWins) {
    DrivingControls dc;
    Input in;
    dc.SetKey(DriveKey::SteerLeft, true);
    dc.SetKey(DriveKey::SteerRight, true);
    dc.Apply(in);
    // Left gives -1 and right gives +1, which add up to 0.
    EXPECT_FLOAT_EQ(in.GetAxis(controls::kSteer), 0.f);
    GamepadState pad;
    pad.steer = -0.4f;
    pad.throttle = 0.3f;
    pad.horn = true;
    dc.SetGamepad(pad);
    dc.Apply(in);
    // The cancelled keys stand at 0, so the stick's -0.4 is further from the centre and wins.
    EXPECT_FLOAT_EQ(in.GetAxis(controls::kSteer), -0.4f);
    EXPECT_FLOAT_EQ(in.GetAxis(controls::kThrottle), 0.3f);
    EXPECT_TRUE(in.GetButton(controls::kHorn));
    dc.SetKey(DriveKey::SteerLeft, false);
    dc.Apply(in);
    EXPECT_FLOAT_EQ(in.GetAxis(controls::kSteer), 1.f) << "the key is pushed further than the stick";
    // The pad state is not set again after this, so the checks below also prove that ReleaseAll
    // forgets the controller's held horn and stick, not just the keys.
    dc.ReleaseAll();
    dc.Apply(in);
    EXPECT_FLOAT_EQ(in.GetAxis(controls::kSteer), 0.f);
    EXPECT_FALSE(in.GetButton(controls::kHorn));
}

// The controls that act as buttons, where the number of presses matters. The press-counting tests
// below run over this list, so a new button control belongs here too.
struct ButtonKey { DriveKey key; const char* button; };
constexpr ButtonKey kButtonKeys[] = {{DriveKey::Horn, controls::kHorn},
                                     {DriveKey::Respawn, controls::kRespawn},
                                     {DriveKey::Camera, controls::kCamera},
                                     {DriveKey::Back, controls::kBack}};

// Runs `frames` frames of the input record and counts the frames on which `button` went down.
int PressesSeen(DrivingControls& dc, Input& in, const char* button, int frames) {
    int presses = 0;
    for (int i = 0; i < frames; ++i) {
        // The order matters: Apply brings the press in, GetButtonDown reads it, and EndFrame then
        // retires it so the next frame does not count it again. Both objects keep their state
        // between calls, so a second call carries on from the frame where the first one stopped.
        dc.Apply(in);
        if (in.GetButtonDown(button)) ++presses;
        in.EndFrame();
    }
    return presses;
}

TEST(DrivingControls, AKeyTappedWithinOneFrameCountsOnce) {
    for (const ButtonKey& b : kButtonKeys) {
        DrivingControls dc;
        Input in;
        dc.SetKey(b.key, true);
        dc.SetKey(b.key, false);  // both before the frame reads the controls
        // The key is already up here, so its level alone would show nothing; the press has to have
        // been remembered by SetKey.
        dc.Apply(in);
        EXPECT_TRUE(in.GetButtonDown(b.button)) << b.button;
        in.EndFrame();
        EXPECT_EQ(PressesSeen(dc, in, b.button, 4), 0) << b.button;
        EXPECT_FALSE(in.GetButton(b.button)) << b.button << " stays down after a tap";
    }
}

TEST(DrivingControls, EveryPressBetweenTwoFramesCounts) {
    struct Case { const char* what; bool heldBefore; int taps; bool heldAfter; int presses; };
    // The last case traced: the first press is seen while the key is held, then come a release,
    // one tap and a final press, which makes 1 + 1 + 1 = 3.
    for (Case c : {Case{"two taps", false, 2, false, 2}, Case{"three taps", false, 3, false, 3},
                   Case{"held, let go and pressed again", true, 0, true, 2},
                   Case{"held, let go, tapped, pressed again", true, 1, true, 3}}) {
        for (const ButtonKey& b : kButtonKeys) {
            DrivingControls dc;
            Input in;
            int presses = 0;
            if (c.heldBefore) {
                dc.SetKey(b.key, true);
                // Two frames run here so that the first press is reported before the key is let
                // go; the later presses then all fall between two frames.
                presses += PressesSeen(dc, in, b.button, 2);
                dc.SetKey(b.key, false);
            }
            for (int t = 0; t < c.taps; ++t) {
                dc.SetKey(b.key, true);
                dc.SetKey(b.key, false);
            }
            if (c.heldAfter) dc.SetKey(b.key, true);
            // Input shows one press per button per frame, and the button has to come up before it
            // can go down again, so waiting presses are spread over several frames. Two frames per
            // tap plus four leaves room for all of them: three taps get 10 frames.
            presses += PressesSeen(dc, in, b.button, 2 * c.taps + 4);
            EXPECT_EQ(presses, c.presses) << c.what << ", " << b.button;
            // Once the waiting presses are played out, the button must settle at the key's real
            // level.
            EXPECT_EQ(in.GetButton(b.button), c.heldAfter) << c.what << ", " << b.button;
        }
    }
}

TEST(DrivingControls, AControllerPressShorterThanAFrameCountsOnce) {
    for (const ButtonKey& b : kButtonKeys) {
        DrivingControls dc;
        Input in;
        dc.QueuePress(b.key);  // the button event; its level was already up when read
        EXPECT_EQ(PressesSeen(dc, in, b.button, 4), 1) << b.button;
        GamepadState held;
        // All four levels are raised so that the same state serves whichever button the loop is
        // on; only b's presses are counted.
        held.respawn = held.horn = held.camera = held.back = true;
        dc.SetGamepad(held);
        dc.QueuePress(b.key);  // pressed and held: one press, not two
        EXPECT_EQ(PressesSeen(dc, in, b.button, 4), 1) << b.button;
        EXPECT_TRUE(in.GetButton(b.button)) << b.button;
    }
    DrivingControls dc;
    Input in;
    dc.QueuePress(DriveKey::Throttle);  // pedals are read by their level only
    EXPECT_EQ(PressesSeen(dc, in, controls::kRespawn, 2), 0);
}

TEST(DrivingControls, LettingGoOfEverythingDropsTheWaitingPresses) {
    DrivingControls dc;
    Input in;
    dc.SetKey(DriveKey::Back, true);
    dc.SetKey(DriveKey::Back, false);
    dc.ReleaseAll();  // a text field took the keyboard
    EXPECT_EQ(PressesSeen(dc, in, controls::kBack, 3), 0);
}

TEST(DrivingControls, SticksAndTriggersHaveDeadZonesAndStillReachTheirEnds) {
    struct Case { int16_t raw; float stick; float trigger; };
    // Past the dead zone the rest of the travel is stretched back to the full range: (v - 0.15) /
    // 0.85 for sticks and (v - 0.05) / 0.95 for triggers. Raw 3000 is about 0.092, which is still
    // 0 for a stick but about 0.044 for a trigger. Raw -32768 lies one step further out than 32767
    // and must still give exactly -1, while a trigger reads negative values as 0.
    for (Case c : {Case{0, 0.f, 0.f}, Case{1000, 0.f, 0.f}, Case{3000, 0.f, (3000.f / 32767.f - 0.05f) / 0.95f}, Case{32767, 1.f, 1.f}, Case{-32768, -1.f, 0.f},
                   Case{16384, (0.5f - 0.15f) / 0.85f, (0.5f - 0.05f) / 0.95f}}) {
        EXPECT_NEAR(DrivingControls::StickValue(c.raw), c.stick, 1e-4f) << c.raw;
        EXPECT_NEAR(DrivingControls::TriggerValue(c.raw), c.trigger, 1e-4f) << c.raw;
    }
}

TEST(DrivingControls, KeysAreFoundByTheirPlaceOnTheKeyboard) {
    // Scancodes name a key's position, not its letter, so the WASD block stays in one place on
    // other keyboard layouts. DriveKey::Count stands for a key that drives nothing.
    struct Case { SDL_Scancode sc; DriveKey key; };
    for (Case c : {Case{SDL_SCANCODE_W, DriveKey::Throttle}, Case{SDL_SCANCODE_UP, DriveKey::Throttle},
                   Case{SDL_SCANCODE_S, DriveKey::Brake}, Case{SDL_SCANCODE_DOWN, DriveKey::Brake},
                   Case{SDL_SCANCODE_A, DriveKey::SteerLeft}, Case{SDL_SCANCODE_LEFT, DriveKey::SteerLeft},
                   Case{SDL_SCANCODE_D, DriveKey::SteerRight}, Case{SDL_SCANCODE_RIGHT, DriveKey::SteerRight},
                   Case{SDL_SCANCODE_SPACE, DriveKey::Handbrake}, Case{SDL_SCANCODE_LSHIFT, DriveKey::Nitro},
                   Case{SDL_SCANCODE_RSHIFT, DriveKey::Nitro}, Case{SDL_SCANCODE_H, DriveKey::Horn},
                   Case{SDL_SCANCODE_R, DriveKey::Respawn}, Case{SDL_SCANCODE_C, DriveKey::Camera},
                   Case{SDL_SCANCODE_ESCAPE, DriveKey::Back}, Case{SDL_SCANCODE_Q, DriveKey::Count}})
        EXPECT_EQ(SdlEventPump::KeyFor(c.sc), c.key) << SDL_GetScancodeName(c.sc);
}

TEST(DrivingControls, ControllerButtonsPressTheirControls) {
    // As with the keys, Count is the answer for a button with no driving control, here A and X.
    struct Case { SDL_GameControllerButton button; DriveKey key; };
    for (Case c : {Case{SDL_CONTROLLER_BUTTON_B, DriveKey::Horn}, Case{SDL_CONTROLLER_BUTTON_BACK, DriveKey::Respawn},
                   Case{SDL_CONTROLLER_BUTTON_Y, DriveKey::Camera}, Case{SDL_CONTROLLER_BUTTON_START, DriveKey::Back},
                   Case{SDL_CONTROLLER_BUTTON_A, DriveKey::Count}, Case{SDL_CONTROLLER_BUTTON_X, DriveKey::Count}})
        EXPECT_EQ(SdlEventPump::PadButtonFor(c.button), c.key) << SDL_GameControllerGetStringForButton(c.button);
}

TEST(TouchPointers, FingersTakeTheSmallestFreeNumber) {
    TouchPointers t;
    EXPECT_EQ(t.Press(1001), 0);
    EXPECT_EQ(t.Press(2002), 1);
    EXPECT_EQ(t.Press(1001), 0) << "a finger already down keeps its number";
    EXPECT_EQ(t.Release(1001), 0);
    EXPECT_EQ(t.Press(3003), 0) << "the freed number is given again";
    // 0 went to finger 3003 and 1 is still held by 2002, so the next free number is 2.
    EXPECT_EQ(t.Press(4004), 2);
    EXPECT_EQ(t.Find(2002), 1);
    // An unknown finger gives an empty optional, not a number, because 0 is a valid pointer.
    EXPECT_FALSE(t.Release(9999).has_value());
    EXPECT_FALSE(t.Find(1001).has_value());
}

}  // namespace
}  // namespace smk
