// The HUD's touch surfaces and the map's geometry: a pedal pressed by a finger that slides onto it
// but not by a hovering mouse, the steering wheel turned by a drag, and the map turned so the
// car's heading points up the frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/MiniMapView.h"
#include "hud/SteeringWheelControl.h"
#include "hud/TouchControlButton.h"

namespace smk {
namespace {

struct Screen {
    Engine engine{{1, false}};
    EventSystem& events = EventSystem::Of(engine);
    GameObject* canvas = nullptr;
    Screen() {
        events.SetScreenSize({1920.0f, 1080.0f});  // one canvas unit per pixel
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // A square widget with its bottom-left corner at (x, y).
    GameObject* Widget(const char* name, float x, float y, float size) {
        GameObject* g = engine.CreateObject(name, canvas);
        RectTransform::Of(*g).Place({0, 0}, {0, 0}, {x, y}, {size, size});
        g->AddComponent<Image>();
        return g;
    }
};

TEST(TouchButton, AFingerSlidingOnPressesAndLiftingReleasesButAHoveringMouseDoesNot) {
    Screen s;
    auto* brake = s.Widget("Brake", 100, 100, 200)->AddComponent<TouchControlButton>();
    auto* gas = s.Widget("Gas", 400, 100, 200)->AddComponent<TouchControlButton>();
    s.engine.Frame(1.0 / 60.0);
    s.events.PointerMove(EventSystem::kMousePointerId, {500, 200});
    EXPECT_EQ(gas->input, 0.0f);
    s.events.PointerDown(0, {200, 200});
    EXPECT_EQ(brake->input, 1.0f);
    s.events.PointerMove(0, {500, 200});  // the thumb rolls from the brake onto the gas
    EXPECT_EQ(brake->input, 0.0f);
    EXPECT_EQ(gas->input, 1.0f);
    s.events.PointerUp(0, {500, 200});
    EXPECT_EQ(gas->input, 0.0f);
    s.events.PointerDown(EventSystem::kMousePointerId, {500, 200});  // a mouse press does press
    EXPECT_EQ(gas->input, 1.0f);
    gas->gameObject().SetActive(false);
    EXPECT_EQ(gas->input, 0.0f);
}

TEST(SteeringWheel, ADragClockwiseSteersRightUpToFullAndLettingGoCentres) {
    Screen s;
    auto* wheel = s.Widget("Wheel", 100, 100, 300)->AddComponent<SteeringWheelControl>();
    s.engine.Frame(1.0 / 60.0);
    s.events.PointerDown(0, {250, 390});  // near the top of the rim (centre 250, 250)
    s.events.PointerMove(0, {300, 380});
    s.events.PointerMove(0, {390, 250});  // a quarter turn clockwise
    EXPECT_NEAR(wheel->angle(), 90.0f, 1.0f);
    EXPECT_GT(wheel->input, 0.6f);
    s.events.PointerMove(0, {250, 110});
    s.events.PointerMove(0, {110, 250});  // three quarters: past the stop
    EXPECT_FLOAT_EQ(wheel->input, 1.0f);
    s.events.PointerUp(0, {110, 250});
    for (int i = 0; i < 60; ++i) s.engine.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(wheel->input, 0.0f);
}

TEST(MiniMapGeometry, TheCarsHeadingPointsUpAndItsRightToTheRight) {
    const Vector2 car(100, 50);
    struct Case {
        float yaw;
        Vector2 ahead;  // a point 10 m along the heading
        Vector2 right;  // a point 10 m to the car's right
    } cases[] = {{0, {100, 60}, {110, 50}}, {90, {110, 50}, {100, 40}}, {180, {100, 40}, {90, 50}}};
    for (const Case& c : cases) {
        const Vector2 a = MiniMapView::ToFrame(c.ahead, car, c.yaw, 2.0f);
        const Vector2 r = MiniMapView::ToFrame(c.right, car, c.yaw, 2.0f);
        EXPECT_NEAR(a.x, 0.0f, 1e-4f) << c.yaw;
        EXPECT_NEAR(a.y, 20.0f, 1e-4f) << c.yaw;
        EXPECT_NEAR(r.x, 20.0f, 1e-4f) << c.yaw;
        EXPECT_NEAR(r.y, 0.0f, 1e-4f) << c.yaw;
    }
    // A frame 150 units from centre to rim at 60° from 130 m sees 75 m each way.
    EXPECT_NEAR(MiniMapView::Scale(150.0f, 129.9038f, 60.0f), 2.0f, 1e-3f);
}

}  // namespace
}  // namespace smk
