// The window's side of the game: SDL events become controls, UI pointers and typed text, and the
// device facade answers from the real window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "GlTestWindow.h"
#include "desktop/ControlNames.h"
#include "desktop/SdlDevice.h"
#include "desktop/SdlEventPump.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace smk {
namespace {

using testing::kHeight;
using testing::kWidth;

struct PumpStage {
    Engine engine{EngineOptions{1, false}};
    void Screen(SdlWindow& w) {
        // The UI works in drawable pixels, which can outnumber the window's points on a dense
        // display, so the drawable size is the one handed over.
        const Resolution px = w.drawableSize();
        EventSystem::Of(engine).SetScreenSize({static_cast<float>(px.width), static_cast<float>(px.height)});
    }
};

void PushKey(SDL_Scancode sc, bool down) {
    // Value initialisation zeroes the fields that aren't set here. SDL_PushEvent copies the event
    // into SDL's queue, so the local may go out of scope; nothing reaches the engine until a test
    // calls Poll.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    // An id other than SDL_TOUCH_MOUSEID marks the event as coming from a mouse, not one that SDL
    // made up from a touch.
    e.button.which = 0;
    SDL_PushEvent(&e);
}

TEST(SdlEventPump, KeysDriveTheInputRecord) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    PumpStage s;
    // The pump is given both the engine and the window, so it is declared last and is destroyed
    // before either of them.
    SdlEventPump pump(s.engine, *w.window);
    PushKey(SDL_SCANCODE_W, true);
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_H, true);
    ASSERT_TRUE(pump.Poll(true));
    // Control takes two steps: Poll takes the queued events, and ApplyControls writes the
    // resulting state to the engine's input record. The record is therefore read after the second
    // call.
    pump.ApplyControls();
    EXPECT_FLOAT_EQ(s.engine.input().GetAxis(controls::kThrottle), 1.f);
    EXPECT_FLOAT_EQ(s.engine.input().GetAxis(controls::kSteer), -1.f);
    EXPECT_TRUE(s.engine.input().GetButtonDown(controls::kHorn));
    // Releasing W alone must bring the throttle back to 0, while the left arrow and H remain held
    // from before.
    PushKey(SDL_SCANCODE_W, false);
    ASSERT_TRUE(pump.Poll(true));
    pump.ApplyControls();
    EXPECT_FLOAT_EQ(s.engine.input().GetAxis(controls::kThrottle), 0.f);
    // While a script drives, the keyboard is left alone.
    PushKey(SDL_SCANCODE_S, true);
    // With false the pump still empties the queue and reports that the game goes on, but the S key
    // must not reach the brake axis.
    ASSERT_TRUE(pump.Poll(false));
    pump.ApplyControls();
    EXPECT_FLOAT_EQ(s.engine.input().GetAxis(controls::kBrake), 0.f);
    // Closing the window ends the game.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(pump.Poll(true));
}

TEST(SdlEventPump, AKeyPressedAndReleasedBetweenTwoFramesStillCounts) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    PumpStage s;
    SdlEventPump pump(s.engine, *w.window);
    for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_R, SDL_SCANCODE_C, SDL_SCANCODE_H}) {
        // Both events are queued before a single Poll, so by the end of it the key is up again.
        // The press has to be remembered separately or it would be lost.
        PushKey(sc, true);
        PushKey(sc, false);
    }
    ASSERT_TRUE(pump.Poll(true));
    pump.ApplyControls();
    for (const char* button : controls::kButtons) EXPECT_TRUE(s.engine.input().GetButtonDown(button)) << button;
    // EndFrame closes the input frame. The next Poll finds no new key events, so a press still
    // remembered at this point would be reported a second time.
    s.engine.input().EndFrame();
    ASSERT_TRUE(pump.Poll(true));
    pump.ApplyControls();
    for (const char* button : controls::kButtons) {
        EXPECT_FALSE(s.engine.input().GetButtonDown(button)) << button << " counted twice";
        EXPECT_FALSE(s.engine.input().GetButton(button)) << button;
    }
    // A controller's button pressed and let go between two frames counts too.
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
    SDL_PushEvent(&pad);
    // The same event is sent again with another type and keeps its button. As with the keys, down
    // and up arrive before one Poll, and the press must appear as a respawn.
    pad.type = SDL_CONTROLLERBUTTONUP;
    SDL_PushEvent(&pad);
    s.engine.input().EndFrame();
    ASSERT_TRUE(pump.Poll(true));
    pump.ApplyControls();
    EXPECT_TRUE(s.engine.input().GetButtonDown(controls::kRespawn));
}

TEST(SdlEventPump, TheMouseClicksButtonsAndTypesIntoFields) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    PumpStage s;
    s.Screen(*w.window);
    SdlEventPump pump(s.engine, *w.window);
    GameObject* canvas = s.engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* b = s.engine.CreateObject("Play", canvas);
    RectTransform::Of(*b).Place({0, 1}, {0, 1}, {100, -100}, {200, 80});  // top-left area of the window
    b->AddComponent<Image>();
    int clicks = 0;
    // The counter is captured by reference. It is read straight after Poll with no engine step
    // between, so the click has to be delivered while the events are being handled.
    b->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    GameObject* f = s.engine.CreateObject("Name", canvas);
    RectTransform::Of(*f).Place({0, 1}, {0, 1}, {100, -300}, {300, 60});
    f->AddComponent<Image>();
    auto* field = f->AddComponent<InputField>();
    // One frame runs before any pointer event, so the canvas and its children are set up when the
    // clicks arrive.
    s.engine.Step(1, 1.0 / 60);
    // Window points from the top left; the button spans x 100..300 and y 100..180 from the top.
    const Resolution win = w.window->windowSize(), px = w.window->drawableSize();
    // Mouse events use window points and the UI uses drawable pixels. On a display with two pixels
    // a point the factor is 0.5, so the pixel 150 is sent as the point 75.
    const float sx = static_cast<float>(win.width) / px.width, sy = static_cast<float>(win.height) / px.height;
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(150 * sx), static_cast<int>(140 * sy));
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(150 * sx), static_cast<int>(140 * sy));
    ASSERT_TRUE(pump.Poll(true));
    EXPECT_EQ(clicks, 1);
    // The field spans x 100..400 and y 300..360 from the top, so (200, 330) lies in its middle
    // row. Focusing it must also switch on SDL's text input, without which SDL sends no typed
    // text.
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(200 * sx), static_cast<int>(330 * sy));
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(200 * sx), static_cast<int>(330 * sy));
    ASSERT_TRUE(pump.Poll(true));
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Drifter", sizeof(text.text.text));
    SDL_PushEvent(&text);
    // The order matters: the text goes in first, then Backspace takes off its last letter. The W
    // key adds nothing to the field because letters arrive as SDL_TEXTINPUT events and not as key
    // presses.
    PushKey(SDL_SCANCODE_BACKSPACE, true);
    PushKey(SDL_SCANCODE_W, true);  // a letter for the field, not the throttle
    ASSERT_TRUE(pump.Poll(true));
    pump.ApplyControls();
    EXPECT_EQ(field->text(), "Drifte");
    EXPECT_FLOAT_EQ(s.engine.input().GetAxis(controls::kThrottle), 0.f);
    PushKey(SDL_SCANCODE_RETURN, true);
    ASSERT_TRUE(pump.Poll(true));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(SdlEventPump, FingersArePointersFromZero) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    PumpStage s;
    s.Screen(*w.window);
    SdlEventPump pump(s.engine, *w.window);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL's finger ids are arbitrary numbers, so the pump has to map them to pointer numbers in
    // order of touch: 77 becomes 0 and 78 becomes 1. Finger positions are fractions of the window,
    // measured from the top left.
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e.tfinger.fingerId = 78;
    e.tfinger.x = 0.75f;
    SDL_PushEvent(&e);
    ASSERT_TRUE(pump.Poll(true));
    EventSystem& es = EventSystem::Of(s.engine);
    ASSERT_TRUE(es.IsPointerDown(0));
    ASSERT_TRUE(es.IsPointerDown(1));
    const Resolution px = w.window->drawableSize();
    EXPECT_NEAR(es.pointer(0)->position.x, px.width * 0.25f, 1.f);
    EXPECT_NEAR(es.pointer(0)->position.y, px.height * 0.75f, 1.f) << "the bottom-left origin of the UI";
    e.type = SDL_FINGERUP;
    // The reused event still holds the second finger's x of 0.75, so the lift must be matched by
    // the finger's id and not by its place.
    e.tfinger.fingerId = 77;
    SDL_PushEvent(&e);
    ASSERT_TRUE(pump.Poll(true));
    EXPECT_FALSE(es.IsPointerDown(0));
    EXPECT_TRUE(es.IsPointerDown(1));
}

TEST(SdlDevice, AnswersFromTheWindow) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    // The settings object is shared with the device, which is how SetResolution can hand the
    // render scale to the drawing side; the test reads it back from here.
    RendererSettings renderer;
    SdlDevice d(*w.window, renderer);
    EXPECT_FALSE(d.SupportedResolutions().empty());
    EXPECT_EQ(d.CurrentResolution(), w.window->drawableSize());
    EXPECT_FALSE(d.fullScreen());
    EXPECT_FALSE(d.isPhone());  // a desktop keeps the player's window at boot
    d.SetTargetFrameRate(30);
    EXPECT_EQ(d.targetFrameRate(), 30);
    d.SetNeverSleep(true);
    EXPECT_TRUE(d.neverSleep());
    // SDL's own screen saver switch is asked as well as the device, so remembering the flag
    // without acting on it would fail.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    d.SetNeverSleep(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    const std::string language = d.SystemLanguage();
    EXPECT_FALSE(language.empty());
    const LocalTime now = d.Now();
    EXPECT_GE(now.hour, 0);
    EXPECT_LT(now.hour, 24);
    EXPECT_FALSE(d.OpenUrl("file:///etc/passwd"));
    // A full-screen size below the desktop's is drawn at that share of the pixels.
    const Resolution biggest = d.SupportedResolutions().back();
    // Asking for half of the biggest size, say 960 x 540 of 1920 x 1080, must report that size
    // while drawing at scale 0.5. This expects the last entry in the list to be the size of the
    // desktop.
    d.SetResolution(biggest.width / 2, biggest.height / 2, true);
    EXPECT_TRUE(d.fullScreen());
    EXPECT_EQ(d.CurrentResolution(), (Resolution{biggest.width / 2, biggest.height / 2}));
    EXPECT_FLOAT_EQ(renderer.renderScale, 0.5f);
    // Returning to a window must reset the scale to 1, or the window would go on being drawn at
    // half resolution.
    d.SetResolution(kWidth, kHeight, false);
    EXPECT_FALSE(d.fullScreen());
    EXPECT_FLOAT_EQ(renderer.renderScale, 1.f);
}

}  // namespace
}  // namespace smk
