// The headless runner operating widgets as a player would: through touches on the screen.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace smk {
namespace {

// Passes the same pair of (0.5, 0.5) points for every widget, so callers differ only in position
// and size. The object comes back with nothing but its RectTransform; the caller adds the
// components that make it visible or usable.
GameObject* Widget(Engine& e, const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* g = e.CreateObject(name, parent);
    g->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return g;
}

// A tiny menu: a coins label, a button that adds coins, a hidden panel with its own button,
// a volume slider with a fill, and a name field.
struct MenuFixture {
    Engine engine{EngineOptions{1, false}};
    std::ostringstream out;
    // Built from engine and out, so it must stay declared after both: members are initialized in
    // declaration order.
    ScriptRunner runner{engine, out};
    int coins = 10000;

    MenuFixture() {
        // The builder captures this, so the fixture must stay at one address for as long as the
        // engine can build the scene.
        engine.scenes().Register("Mini", 1, [this](Engine& e) {
            GameObject* canvas = e.CreateObject("Canvas");
            canvas->AddComponent<RectTransform>()->Stretch();
            canvas->AddComponent<Canvas>();
            auto* label = Widget(e, "PlayerCoinsText", canvas, {0, 400}, {600, 80})->AddComponent<Text>();
            // Starts with a grouping comma, while the click handler writes plain std::to_string
            // digits. The script therefore expects "10,000" before the clicks and "11000" after
            // them.
            label->text = "10,000";
            GameObject* add = Widget(e, "AddCoins", canvas, {0, 0}, {300, 100});
            add->AddComponent<Image>();
            add->AddComponent<Button>()->onClick.Subscribe([this, label] {
                coins += 500;
                label->text = std::to_string(coins);
            });
            GameObject* panel = Widget(e, "CreditsPanel", canvas, {0, -300}, {400, 200});
            panel->AddComponent<Image>();
            Widget(e, "CloseCredits", panel, {0, 0}, {200, 80})->AddComponent<Image>();
            panel->Find("CloseCredits")->AddComponent<Button>();
            // Only the panel is switched off. CloseCredits is hidden through its parent, which is
            // the case the second test clicks on.
            panel->SetActive(false);
            GameObject* slider = Widget(e, "VolumeSlider", canvas, {600, 0}, {400, 40});
            slider->AddComponent<Image>();
            slider->AddComponent<Slider>();
            GameObject* name = Widget(e, "NameInput", canvas, {-600, 0}, {400, 60});
            name->AddComponent<Image>();
            name->AddComponent<InputField>();
        });
    }
};

TEST(ScriptUi, ClicksDragsAndTypesThroughTouches) {
    MenuFixture f;
    int code = f.runner.RunText(
        "load Mini\n"
        "expect text PlayerCoinsText == 10,000\n"
        "click AddCoins\n"
        "click AddCoins\n"
        "expect text PlayerCoinsText == 11000\n"
        "expect visible CreditsPanel == false\n"
        "drag VolumeSlider 0.25\n"
        "expect value VolumeSlider ~ 0.25 0.01\n"
        "type NameInput \"Drifter 42\"\n"
        "expect text NameInput == \"Drifter 42\"\n"
        "expect color PlayerCoinsText == 1.000,1.000,1.000,1.000\n"
        "expect fill AddCoins == 1\n");
    EXPECT_EQ(code, 0) << f.out.str();
    // Two clicks give 10000 + 2 * 500 = 11000, so the handler ran exactly once per click and the
    // label agrees with the counter.
    EXPECT_EQ(f.coins, 11000);
}

TEST(ScriptUi, AHiddenButtonCannotBeClickedAndTheLineSaysWhy) {
    MenuFixture f;
    EXPECT_EQ(f.runner.RunText("load Mini\nclick CloseCredits\n"), 2);
    EXPECT_NE(f.out.str().find("hidden"), std::string::npos) << f.out.str();
    // A fresh fixture has its own output stream, so the message found below cannot come from the
    // first script. Both failures return 2; only the text tells them apart.
    MenuFixture g;
    EXPECT_EQ(g.runner.RunText("load Mini\nclick NoSuchButton\n"), 2);
    EXPECT_NE(g.out.str().find("no such object"), std::string::npos) << g.out.str();
}

}  // namespace
}  // namespace smk
