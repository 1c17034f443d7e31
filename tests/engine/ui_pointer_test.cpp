// Touches on widgets: clicks, presses that slide away, hidden and locked panels, covered buttons,
// and two fingers holding two pedals at once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"

namespace smk {
namespace {

// A pedal held by any pointer that is on it: like the game's touch buttons, a finger sliding onto it
// counts as a press and sliding off as a release.
class HeldControl : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerEnterHandler,
                    public IPointerExitHandler {
public:
    // Pointer ids go into a set, so a finger that both enters and presses the pedal counts once,
    // and erasing an id that is not there does nothing. The order in which the four handlers
    // arrive for one pointer therefore does not matter.
    std::set<int> holders;
    bool held() const { return !holders.empty(); }
    void OnPointerDown(PointerEventData& d) override { holders.insert(d.pointerId); }
    void OnPointerUp(PointerEventData& d) override { holders.erase(d.pointerId); }
    void OnPointerEnter(PointerEventData& d) override {
        // Without this check a pointer that merely hovers would hold the pedal. A finger that
        // slides on is already down, so its enter event adds it.
        if (EventSystem::Of(engine()).IsPointerDown(d.pointerId)) holders.insert(d.pointerId);
    }
    void OnPointerExit(PointerEventData& d) override { holders.erase(d.pointerId); }
};

// Google Test builds a new fixture for each test, so every test starts with its own engine and
// canvas and no pointer state carries over.
class UiPointer : public ::testing::Test {
protected:
    // The engine must stay declared above `events` and `ui`: members are initialised in
    // declaration order, and both of those are built from it.
    Engine engine{{1, false}};
    EventSystem& events = EventSystem::Of(engine);
    UiAutomation ui{engine};
    GameObject* canvasObj = nullptr;

    void SetUp() override {
        events.SetScreenSize({1920.0f, 1080.0f});
        canvasObj = engine.CreateObject("Canvas");
        canvasObj->AddComponent<Canvas>();
    }

    // A widget centred at `pos` (canvas units from the screen centre).
    GameObject* Widget(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        // A null parent means the canvas itself. Later siblings lie on top of earlier ones, so the
        // order in which a test creates its widgets decides which one is touched.
        GameObject* g = engine.CreateObject(name, parent ? parent : canvasObj);
        RectTransform::Of(*g).Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        // The Image is what catches the touch. ACoveredButtonIsNotClicked turns its raycastTarget
        // off to let touches pass.
        g->AddComponent<Image>();
        return g;
    }

    // The button is 200 x 80, so points up to 100 units sideways and 40 up or down from its centre
    // are still on it. The subscriber holds a reference to the caller's counter, which has to
    // outlive any input that could click the button.
    Button* MakeButton(const std::string& name, int& clicks, GameObject* parent = nullptr, Vector2 pos = {}) {
        GameObject* g = Widget(name, parent, pos, {200.0f, 80.0f});
        auto* b = g->AddComponent<Button>();
        b->onClick.Subscribe([&clicks] { ++clicks; });
        return b;
    }

    // Gives screen coordinates, the space in which PointerDown, PointerMove and PointerUp take
    // their positions.
    static Vector2 Centre(GameObject& g) { return RectTransform::Of(g).ScreenRect().center(); }
};

TEST_F(UiPointer, PressAndReleaseOnAButtonClicksIt) {
    int clicks = 0;
    Button* b = MakeButton("Play", clicks);
    const Vector2 c = Centre(b->gameObject());
    events.PointerDown(0, c);
    EXPECT_EQ(clicks, 0) << "the press alone does not click";
    events.PointerUp(0, c + Vector2{30.0f, 10.0f});  // still on the button
    EXPECT_EQ(clicks, 1);

    // The helper performs a whole press and release of its own, so the count goes from 1 to 2.
    UiResult r = ui.ClickObject(&b->gameObject());
    EXPECT_TRUE(r) << r.reason;
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointer, APressThatLeavesTheButtonDoesNotClick) {
    struct Case {
        const char* what;
        std::vector<Vector2> moves;  // offsets from the first button's centre
        Vector2 release;
        int clicksA, clicksB;
    };
    const Vector2 toB{400.0f, 0.0f};  // the second button sits 400 units to the right
    // A reaches 100 units to each side and B spans 300 to 500, so the two do not overlap, and 300
    // units up is well clear of both. The last case still clicks because press and release are on
    // the same button, whatever happened in between.
    const std::vector<Case> cases = {
        {"released on empty screen", {{0.0f, 300.0f}}, {0.0f, 300.0f}, 0, 0},
        {"released on another button", {toB}, toB, 0, 0},
        {"slid away and back again", {{0.0f, 300.0f}, {5.0f, 0.0f}}, {5.0f, 0.0f}, 1, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine, separate from the fixture's, so a press left over from
        // one case cannot affect the next.
        Engine e({1, false});
        EventSystem& es = EventSystem::Of(e);
        GameObject* cv = e.CreateObject("Canvas");
        cv->AddComponent<Canvas>();
        int a = 0, b = 0;
        auto make = [&](const char* name, Vector2 pos, int& count) {
            GameObject* g = e.CreateObject(name, cv);
            RectTransform::Of(*g).Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200.0f, 80.0f});
            g->AddComponent<Image>();
            // Capturing the reference parameter binds the subscriber to `a` or `b` itself, so it
            // remains valid after `make` has returned.
            g->AddComponent<Button>()->onClick.Subscribe([&count] { ++count; });
            return g;
        };
        GameObject* ga = make("A", {}, a);
        make("B", toB, b);
        const Vector2 start = Centre(*ga);
        // Pointer 3 is used from press to release: the id ties the three calls together as one
        // touch.
        es.PointerDown(3, start);
        for (Vector2 m : c.moves) es.PointerMove(3, start + m);
        es.PointerUp(3, start + c.release);
        EXPECT_EQ(a, c.clicksA) << c.what;
        EXPECT_EQ(b, c.clicksB) << c.what;
    }
}

TEST_F(UiPointer, AHiddenPanelsButtonsCannotBeClicked) {
    int clicks = 0;
    GameObject* panel = Widget("ShopPanel", nullptr, {}, {800.0f, 600.0f});
    Button* buy = MakeButton("BuyButton", clicks, panel);
    // Measured while the panel is still shown; the raw touches below then go to exactly the spot
    // where the button was.
    const Vector2 c = Centre(buy->gameObject());
    panel->SetActive(false);

    events.PointerDown(0, c);
    events.PointerUp(0, c);
    // The helper must refuse with a reason that names the hidden ancestor, here the panel, and not
    // just the button that was asked for.
    UiResult r = ui.ClickObject(&buy->gameObject());
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("hidden"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("ShopPanel"), std::string::npos) << r.reason;
    EXPECT_EQ(clicks, 0);

    // Hidden between press and release: the release finds no button.
    panel->SetActive(true);
    events.PointerDown(0, c);
    panel->SetActive(false);
    events.PointerUp(0, c);
    EXPECT_EQ(clicks, 0);

    panel->SetActive(true);
    // The count goes from 0 to 1, so the press cut short above left no click waiting to fire.
    EXPECT_TRUE(ui.ClickObject(&buy->gameObject()));
    EXPECT_EQ(clicks, 1) << "the same button clicks once shown";
}

TEST_F(UiPointer, CanvasGroupsLockOrLetTouchesThrough) {
    int back = 0, front = 0;
    Button* behind = MakeButton("Behind", back);
    // Panel is created after Behind and therefore lies over it. Inner sits within Panel and OnTop
    // within Inner, so OnTop has two groups above it.
    GameObject* panel = engine.CreateObject("Panel", canvasObj);
    RectTransform::Of(*panel).Stretch();
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* inner = engine.CreateObject("Inner", panel);
    RectTransform::Of(*inner).Stretch();
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Button* onTop = MakeButton("OnTop", front, inner);
    const Vector2 c = Centre(onTop->gameObject());
    // Both buttons must share one centre. Otherwise `back` could stay 0 simply because the touch
    // missed Behind.
    ASSERT_EQ(c, Centre(behind->gameObject()));

    group->interactable = false;  // the outer group locks everything beneath it
    events.PointerDown(0, c);
    events.PointerUp(0, c);
    UiResult r = ui.ClickObject(&onTop->gameObject());
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("not interactable"), std::string::npos) << r.reason;
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 0) << "a locked button still covers what is behind it";

    innerGroup->ignoreParentGroups = true;  // unless a group below ignores its parents
    EXPECT_TRUE(ui.ClickObject(&onTop->gameObject()));
    EXPECT_EQ(front, 1);

    // Both earlier settings are put back, leaving blocksRaycasts as the one thing that differs
    // from a plain, unlocked panel.
    innerGroup->ignoreParentGroups = false;
    group->interactable = true;
    group->blocksRaycasts = false;  // the panel lets touches through to what lies behind
    events.PointerDown(0, c);
    events.PointerUp(0, c);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
}

TEST_F(UiPointer, ACoveredButtonIsNotClicked) {
    int clicks = 0;
    Button* b = MakeButton("Garage", clicks);
    // Created after the button and as large as the screen, so it lies over the button's centre.
    GameObject* overlay = Widget("LoadingOverlay", nullptr, {}, {1920.0f, 1080.0f});
    UiResult r = ui.ClickObject(&b->gameObject());
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("covered by 'LoadingOverlay'"), std::string::npos) << r.reason;
    // Raw touches skip the helper's own checks, so this shows that the event system also lets the
    // overlay take the press.
    events.PointerDown(0, Centre(b->gameObject()));
    events.PointerUp(0, Centre(b->gameObject()));
    EXPECT_EQ(clicks, 0);

    overlay->GetComponent<Image>()->raycastTarget = false;  // drawn, but not catching touches
    EXPECT_TRUE(ui.ClickObject(&b->gameObject()));
    EXPECT_EQ(clicks, 1);
    // A null target is answered with a failed result.
    EXPECT_FALSE(ui.ClickObject(nullptr));
}

TEST_F(UiPointer, TwoFingersHoldTwoControlsAtOnce) {
    // The pedals span x 500 to 700 and -700 to -500 from the centre, so no single point touches
    // both.
    GameObject* gasObj = Widget("GasPedal", nullptr, {600.0f, -300.0f}, {200.0f, 200.0f});
    GameObject* brakeObj = Widget("BrakePedal", nullptr, {-600.0f, -300.0f}, {200.0f, 200.0f});
    auto* gas = gasObj->AddComponent<HeldControl>();
    auto* brake = brakeObj->AddComponent<HeldControl>();

    // Through the runner's helpers.
    ASSERT_TRUE(ui.HoldObject(gasObj));
    // The second hold must use a pointer of its own; if it reused the first, the gas would be let
    // go here.
    ASSERT_TRUE(ui.HoldObject(brakeObj));
    EXPECT_TRUE(gas->held());
    EXPECT_TRUE(brake->held());
    EXPECT_TRUE(ui.ReleaseObject(gasObj));
    EXPECT_FALSE(gas->held());
    EXPECT_TRUE(brake->held()) << "releasing one finger leaves the other pedal held";
    EXPECT_TRUE(ui.ReleaseObject(brakeObj));
    EXPECT_FALSE(brake->held());
    EXPECT_FALSE(ui.ReleaseObject(brakeObj)) << "nothing holds it any more";

    // Raw touches: a finger sliding from the brake onto the gas takes the gas with it.
    events.PointerDown(0, Centre(*gasObj));
    events.PointerDown(1, Centre(*brakeObj));
    EXPECT_TRUE(gas->held());
    EXPECT_TRUE(brake->held());
    // One move makes the brake lose pointer 1 through its exit event and the gas gain it through
    // its enter event. No new press is sent.
    events.PointerMove(1, Centre(*gasObj));
    EXPECT_FALSE(brake->held());
    EXPECT_EQ(gas->holders, (std::set<int>{0, 1}));
    events.PointerUp(0, Centre(*gasObj));
    EXPECT_TRUE(gas->held()) << "the second finger still holds it";
    // Pointer 1 was pressed on the brake but is lifted over the gas. HeldControl erases the id on
    // up and on exit alike, so either event is enough to let go.
    events.PointerUp(1, Centre(*gasObj));
    EXPECT_FALSE(gas->held());
}

}  // namespace
}  // namespace smk
