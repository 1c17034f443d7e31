// Sliders, input fields, toggles, choice lists and scroll views driven through real touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace smk {
namespace {

// Each test gets a new engine and canvas. `events` and `ui` are built from `engine`, so it has to
// stay declared before them.
class UiWidgets : public ::testing::Test {
protected:
    Engine engine{{1, false}};
    EventSystem& events = EventSystem::Of(engine);
    UiAutomation ui{engine};
    GameObject* canvasObj = nullptr;

    void SetUp() override {
        events.SetScreenSize({1920.0f, 1080.0f});  // the reference size: one canvas unit per pixel
        canvasObj = engine.CreateObject("Canvas");
        canvasObj->AddComponent<Canvas>();
    }

    GameObject* Widget(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* g = engine.CreateObject(name, parent ? parent : canvasObj);
        RectTransform::Of(*g).Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        g->AddComponent<Image>();
        return g;
    }

    // A 400 x 40 slider from 0 to 10 centred on the screen: x runs 760..1160 at y 540.
    Slider* MakeSlider(bool whole) {
        auto* s = Widget("OpacitySlider", nullptr, {}, {400.0f, 40.0f})->AddComponent<Slider>();
        // The minimum is left at its default of 0, which the left end of the drag test relies on.
        s->SetMaxValue(10.0f);
        s->SetWholeNumbers(whole);
        return s;
    }

    // A field is 500 x 80 units. Its text is drawn by a stretched child, and the field has to be
    // told about that child through textComponent.
    InputField* MakeField(const std::string& name, Vector2 pos = {}) {
        GameObject* g = Widget(name, nullptr, pos, {500.0f, 80.0f});
        auto* f = g->AddComponent<InputField>();
        GameObject* label = engine.CreateObject("Text", g);
        RectTransform::Of(*label).Stretch();
        f->textComponent = label->AddComponent<Text>();
        return f;
    }
};

TEST_F(UiWidgets, DraggingASliderReportsTheValuesAlongIt) {
    struct Case {
        bool whole;
        std::vector<float> xs;  // press, then moves, then release at the last
        std::vector<float> expected;
    };
    // x = 760 + 400 t; value = 10 t. Whole numbers round half to even: 2.5 -> 2, 7.5 -> 8.
    const std::vector<Case> cases = {
        {false, {860.0f, 1060.0f, 1300.0f}, {2.5f, 7.5f, 10.0f}},
        {true, {860.0f, 1060.0f, 1068.0f, 1300.0f}, {2.0f, 8.0f, 10.0f}},
        {true, {852.0f, 856.0f, 500.0f}, {2.0f, 0.0f}},  // 2.3 then 2.4 is no change; left of it is 0
    };
    for (const Case& c : cases) {
        // A new engine per case starts the slider at 0 again, so the press itself counts as the
        // first change.
        Engine e({1, false});
        EventSystem& es = EventSystem::Of(e);
        GameObject* cv = e.CreateObject("Canvas");
        cv->AddComponent<Canvas>();
        GameObject* g = e.CreateObject("Slider", cv);
        RectTransform::Of(*g).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400.0f, 40.0f});
        g->AddComponent<Image>();
        auto* s = g->AddComponent<Slider>();
        s->SetMaxValue(10.0f);
        s->SetWholeNumbers(c.whole);
        std::vector<float> got;
        s->onValueChanged.Subscribe([&](float v) { got.push_back(v); });
        // This slider has no handle, so the press moves the value straight to the touched point.
        es.PointerDown(0, {c.xs.front(), 540.0f});
        // The slider covers y 520 to 560, and the first move is already at 610. The drag must stay
        // with the slider once it is pressed, and y must have no effect on the value.
        for (size_t i = 1; i < c.xs.size(); ++i) es.PointerMove(0, {c.xs[i], 560.0f + 50.0f * static_cast<float>(i)});
        // The release repeats the last x, so it must not add a report of its own.
        es.PointerUp(0, {c.xs.back(), 700.0f});
        // An ASSERT, because the loop below indexes both lists by the same counter.
        ASSERT_EQ(got.size(), c.expected.size()) << "whole " << c.whole;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << i;
        EXPECT_FLOAT_EQ(s->value(), c.expected.back());
    }
}

TEST_F(UiWidgets, TheDragHelperGrabsTheHandleAndStopsAtTheValue) {
    Slider* s = MakeSlider(true);
    GameObject* area = engine.CreateObject("Handle Slide Area", &s->gameObject());
    RectTransform::Of(*area).Stretch({20.0f, 0.0f}, {-20.0f, 0.0f});  // x 780..1140
    // The handle is a child of the inset area, so its centre travels 360 pixels while the slider
    // itself is 400 wide.
    GameObject* handle = Widget("Handle", area, {}, {30.0f, 50.0f});
    s->handleRect = &RectTransform::Of(*handle);
    // Set before subscribing, so `got` holds just what the drag causes.
    s->SetValue(5.0f);
    std::vector<float> got;
    s->onValueChanged.Subscribe([&](float v) { got.push_back(v); });

    // The target is a fraction of the range: 0.8 of 0 to 10 is 8.
    UiResult r = ui.DragSlider(&s->gameObject(), 0.8f);
    ASSERT_TRUE(r) << r.reason;
    // A single report means that neither 5 nor a value on the way, such as 6 or 7, was announced:
    // the drag starts from where the handle is held.
    EXPECT_EQ(got, (std::vector<float>{8.0f})) << "taking the handle does not jump the value";
    // 780 + 288 puts the handle's centre at x 1068.
    EXPECT_NEAR(RectTransform::Of(*handle).ScreenRect().center().x, 780.0f + 0.8f * 360.0f, 1e-3f);

    s->interactable = false;
    EXPECT_FALSE(ui.DragSlider(&s->gameObject(), 0.1f));
    s->gameObject().SetActive(false);
    EXPECT_FALSE(ui.DragSlider(&s->gameObject(), 0.1f));
    // The refused drags asked for 0.1, which would have been 1, and left the value as it was.
    EXPECT_EQ(s->value(), 8.0f);
}

TEST_F(UiWidgets, TypingReportsEachChangeAndSubmittingEndsTheEdit) {
    struct Case {
        InputContentType type;
        int limit;
        std::string typed;
        std::vector<std::string> changes;
    };
    // A limit of 0 means no limit. Characters that are not accepted cause no report: the two
    // exclamation marks come after the fifth character, and the letter and the minus sign are
    // skipped in the integer field. Name raises the first letter of each word as it is typed, so
    // the first report is already "A".
    const std::vector<Case> cases = {
        {InputContentType::Standard, 5, "Drift!!", {"D", "Dr", "Dri", "Drif", "Drift"}},
        {InputContentType::IntegerNumber, 0, "1a2-3", {"1", "12", "123"}},
        {InputContentType::Name, 0, "ann lee", {"A", "An", "Ann", "Ann ", "Ann L", "Ann Le", "Ann Lee"}},
    };
    for (const Case& c : cases) {
        InputField* f = MakeField("PlayerNameField");
        f->contentType = c.type;
        f->characterLimit = c.limit;
        // These lists last for one pass of the loop while the field stays in the fixture's engine.
        // The edit must be over and the field out of reach before the pass ends, or a later event
        // would write to lists that are gone.
        std::vector<std::string> changes, ends;
        f->onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
        f->onEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });
        // TypeInto does the whole job: it gives the field focus, types the characters one at a
        // time and submits.
        UiResult r = ui.TypeInto(&f->gameObject(), c.typed);
        ASSERT_TRUE(r) << r.reason;
        EXPECT_EQ(changes, c.changes) << c.typed;
        // Exactly one end report, carrying the text after filtering and not the raw input.
        EXPECT_EQ(ends, (std::vector<std::string>{c.changes.back()}));
        EXPECT_EQ(f->textComponent->text, c.changes.back());
        EXPECT_FALSE(f->isFocused());
        f->gameObject().SetActive(false);  // out of the way of the next case
    }
}

TEST_F(UiWidgets, FocusReplacesTheOldTextAndAPressElsewhereEndsTheEdit) {
    InputField* chat = MakeField("chatInput", {0.0f, 200.0f});
    // Put in without an event, so that `changes` starts with the first typed letter.
    chat->SetTextWithoutNotify("old line");
    std::vector<std::string> changes, ends;
    chat->onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
    chat->onEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });
    // A click focuses the field and marks the old line for replacement, which is why the first
    // change below is "h" and not "old lineh".
    ASSERT_TRUE(ui.ClickObject(&chat->gameObject()));
    ASSERT_EQ(events.focused(), chat);
    events.TypeText("hi");
    events.Backspace();
    EXPECT_EQ(changes, (std::vector<std::string>{"h", "hi", "h"}));
    EXPECT_TRUE(ends.empty());
    // The field covers x 710 to 1210 and y 700 to 780, so this point is well away from it. The
    // press takes the focus away, and the end report comes once.
    events.PointerDown(0, {100.0f, 100.0f});  // empty screen
    events.PointerUp(0, {100.0f, 100.0f});
    EXPECT_EQ(ends, (std::vector<std::string>{"h"}));
    EXPECT_EQ(events.focused(), nullptr);
    events.TypeText("x");
    EXPECT_EQ(chat->text(), "h") << "typing goes nowhere without a focused field";
}

TEST_F(UiWidgets, AToggleGroupKeepsOneOn) {
    auto* group = canvasObj->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* t = Widget("Quality" + std::to_string(i), nullptr, {-300.0f + 300.0f * i, 0.0f}, {100.0f, 100.0f})
                      ->AddComponent<Toggle>();
        // The state is set before the toggle joins the group and without an event, so the group
        // starts with exactly one toggle on.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    std::vector<bool> second;
    // Subscribes to the middle toggle alone: it is switched on by a click of its own and off by a
    // click on its neighbour, and both must be reported.
    toggles[1]->onValueChanged.Subscribe([&](bool on) { second.push_back(on); });
    ASSERT_TRUE(ui.ClickObject(&toggles[1]->gameObject()));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // Clicking the toggle that is already on must leave it on without a report; an extra entry
    // would show up in `second`.
    ASSERT_TRUE(ui.ClickObject(&toggles[1]->gameObject()));
    EXPECT_TRUE(toggles[1]->isOn()) << "the last one on cannot be switched off";
    ASSERT_TRUE(ui.ClickObject(&toggles[2]->gameObject()));
    EXPECT_EQ(second, (std::vector<bool>{true, false}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(UiWidgets, AChoiceListOpensAndChoosesAnOption) {
    GameObject* g = Widget("mobileInput", nullptr, {0.0f, 300.0f}, {400.0f, 60.0f});
    auto* dd = g->AddComponent<Dropdown>();
    GameObject* caption = engine.CreateObject("Label", g);
    RectTransform::Of(*caption).Stretch();
    dd->captionText = caption->AddComponent<Text>();
    dd->SetOptions({"Touch", "Tilt", "Wheel", "Joystick"});
    std::vector<int> got;
    dd->onValueChanged.Subscribe([&](int v) { got.push_back(v); });

    // Options count from 0, so 2 is "Wheel".
    UiResult r = ui.SelectDropdownOption(g, 2);
    ASSERT_TRUE(r) << r.reason;
    EXPECT_EQ(got, (std::vector<int>{2}));
    EXPECT_EQ(dd->captionText->text, "Wheel");
    EXPECT_FALSE(dd->isExpanded());
    // The list object is looked for after a frame has run, whereas isExpanded turns false at once.
    // The search includes inactive objects, so a list that was merely hidden would be found too.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.FindIncludingInactive("Dropdown List"), nullptr) << "the closed list is cleared away";

    // A tap beside the open list closes it without a choice.
    ASSERT_TRUE(ui.ClickObject(g));
    ASSERT_TRUE(dd->isExpanded());
    // While the list is open, a Blocker lies directly under the canvas and catches taps that miss
    // the list.
    ASSERT_TRUE(ui.ClickObject(engine.Find("Canvas/Blocker")));
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(got.size(), 1u);
    // Four options have the indices 0 to 3, so 4 is refused.
    EXPECT_FALSE(ui.SelectDropdownOption(g, 4));
}

TEST_F(UiWidgets, AScrollViewScrollsByDragAndWheelButATapOnARowStillClicks) {
    // A 300-unit viewport over ten rows of 100: 700 units hidden.
    GameObject* view = Widget("leaderBoardScrollRect", nullptr, {}, {600.0f, 300.0f});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = engine.CreateObject("Content", view);
    RectTransform& crt = RectTransform::Of(*content);
    // Anchors and pivot at the top pin the content's upper edge to the viewport's and let it grow
    // downwards. The height starts at 0 and comes from the layout group: ten rows of 100 make
    // 1000.
    crt.anchorMin = {0.0f, 1.0f};
    crt.anchorMax = {1.0f, 1.0f};
    crt.pivot = {0.5f, 1.0f};
    crt.sizeDelta = {0.0f, 0.0f};
    content->AddComponent<VerticalLayoutGroup>();
    scroll->content = &crt;
    int rowClicks = 0;
    for (int i = 0; i < 10; ++i) {
        // A row sets just its height. Its position and width are left to the layout group.
        GameObject* row = Widget("Row" + std::to_string(i), content, {}, {0.0f, 100.0f});
        row->AddComponent<Button>()->onClick.Subscribe([&rowClicks] { ++rowClicks; });
    }
    std::vector<float> positions;
    scroll->onValueChanged.Subscribe([&](Vector2 p) { positions.push_back(p.y); });
    // 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "a new list shows its top";

    const Vector2 onRow0{960.0f, 640.0f};  // the viewport runs y 390..690
    events.PointerDown(0, onRow0);
    events.PointerMove(0, onRow0 + Vector2{0.0f, 175.0f});
    // The content follows the finger: 350 of the 700 hidden units is half the way, so the position
    // falls from 1 to 0.5. The finger ends at y 990, outside the viewport, yet the drag still
    // belongs to the scroll view.
    events.PointerMove(0, onRow0 + Vector2{0.0f, 350.0f});
    events.PointerUp(0, onRow0 + Vector2{0.0f, 350.0f});
    // Row 0 moves along with the finger, from y 590..690 to 940..1040, so the release point is
    // still within its rectangle. It is the drag that must cancel the click, not the distance from
    // the row.
    EXPECT_EQ(rowClicks, 0) << "a drag is not a tap";
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);

    events.Scroll(onRow0, {0.0f, -100.0f});  // far down: held at the bottom
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    // At the bottom the last row fills y 390 to 490, inside the viewport.
    EXPECT_TRUE(ui.ClickObject(engine.Find("Canvas/leaderBoardScrollRect/Content/Row9")));
    EXPECT_EQ(rowClicks, 1);
    // With the content's top now at y 1390, Row4 spans 890 to 990. That is on the screen but above
    // the viewport's edge at 690, so the mask cuts it off.
    UiResult clipped = ui.ClickObject(engine.Find("Canvas/leaderBoardScrollRect/Content/Row4"));
    EXPECT_FALSE(clipped) << "a row scrolled out of the viewport is clipped away";
    EXPECT_NE(clipped.reason.find("lands on nothing"), std::string::npos) << clipped.reason;

    scroll->SetVerticalNormalizedPosition((100.0f - 30.0f) / 100.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.7f, 1e-4f);
    // Setting the position from code raises the same event as a drag, so the last recorded value
    // is the new one.
    EXPECT_NEAR(positions.back(), 0.7f, 1e-4f);
}

}  // namespace
}  // namespace smk
