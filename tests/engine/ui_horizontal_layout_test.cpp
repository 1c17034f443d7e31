// A row of widgets: children side by side from the left with padding and spacing, each keeping
// its width, the group growing to hold them, inactive children skipped, and a sideways scroll view
// over such a row that a drag moves.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace smk {
namespace {

// Builds rows of tiles under a canvas, then checks where HorizontalLayoutGroup puts them and how
// far a drag moves a ScrollRect over them. Row sets the screen size so that pixel rectangles can
// be compared directly with sizes in canvas units. Its engine must stay declared above events,
// which is a reference obtained from that engine. The drag test sends its pointer calls through
// the same events object, in the order down, move, up.
struct Row {
    Engine engine{{1, false}};
    EventSystem& events = EventSystem::Of(engine);
    GameObject* canvas = nullptr;
    Row() {
        events.SetScreenSize({1920.0f, 1080.0f});  // one canvas unit per pixel
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject* Tile(GameObject* parent, const std::string& name, float width) {
        GameObject* g = engine.CreateObject(name, parent);
        // The layout group keeps the width but replaces the height: 50 here becomes 70 in a group
        // 80 high with 5 of padding at top and bottom.
        RectTransform::Of(*g).Place({0.0f, 0.5f}, {0.5f, 0.5f}, {}, {width, 50.0f});
        g->AddComponent<Image>();
        return g;
    }
};

TEST(HorizontalLayoutGroup, PlacesChildrenSideBySideAndGrowsToFit) {
    Row r;
    GameObject* group = r.engine.CreateObject("Group", r.canvas);
    // Starts only 10 wide, so the final width of 198 can come only from the layout: 10 + 100 + 8 +
    // 60 + 20.
    RectTransform::Of(*group).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {100.0f, 0.0f}, {10.0f, 80.0f});
    auto* layout = group->AddComponent<HorizontalLayoutGroup>();
    layout->padding = {10.0f, 20.0f, 5.0f, 5.0f};
    layout->spacing = 8.0f;
    GameObject* a = r.Tile(group, "A", 100.0f);
    // Sits between A and B, so counting it would push B right by 508, its width plus one spacing.
    GameObject* hidden = r.Tile(group, "Hidden", 500.0f);
    hidden->SetActive(false);
    GameObject* b = r.Tile(group, "B", 60.0f);
    layout->Rebuild();
    const Rect ga = RectTransform::Of(*group).ScreenRect();
    const Rect ra = RectTransform::Of(*a).ScreenRect();
    const Rect rb = RectTransform::Of(*b).ScreenRect();
    EXPECT_FLOAT_EQ(ra.xMin(), ga.xMin() + 10.0f);
    EXPECT_FLOAT_EQ(ra.width, 100.0f);
    EXPECT_FLOAT_EQ(rb.xMin(), ra.xMax() + 8.0f) << "the inactive child takes no room";
    EXPECT_FLOAT_EQ(rb.width, 60.0f);
    EXPECT_FLOAT_EQ(ga.width, 10.0f + 100.0f + 8.0f + 60.0f + 20.0f);
    EXPECT_FLOAT_EQ(ra.height, 80.0f - 10.0f) << "children span the height inside the padding";
    EXPECT_FLOAT_EQ(ra.yMin(), ga.yMin() + 5.0f);
}

TEST(HorizontalLayoutGroup, ADragMovesASidewaysScrollView) {
    Row r;
    GameObject* view = r.engine.CreateObject("View", r.canvas);
    RectTransform::Of(*view).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400.0f, 100.0f});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    GameObject* content = r.engine.CreateObject("Content", view);
    // Starts with no width. Eight tiles of 100 make it 800, which leaves 400 hidden behind the
    // 400-wide view.
    RectTransform::Of(*content).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {}, {0.0f, 100.0f});
    content->AddComponent<HorizontalLayoutGroup>();
    scroll->content = &RectTransform::Of(*content);
    for (int i = 0; i < 8; ++i) r.Tile(content, "T" + std::to_string(i), 100.0f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f) << "a new row shows its left end";
    // The middle of the screen, which is also the middle of the view, so the press lands inside
    // it.
    const Vector2 on{960.0f, 540.0f};
    r.events.PointerDown(0, on);
    r.events.PointerMove(0, on - Vector2{100.0f, 0.0f});
    // Positions are absolute, so the whole drag is 200 to the left and not 300. That is 200 / 400
    // = 0.5 of the hidden width.
    r.events.PointerMove(0, on - Vector2{200.0f, 0.0f});
    r.events.PointerUp(0, on - Vector2{200.0f, 0.0f});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 0.01f) << "200 of the 400 hidden units";
}

}  // namespace
}  // namespace smk
