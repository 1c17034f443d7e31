// The runner's verbs for widgets: every action goes through the same touches a player makes.
#include "engine/script/ScriptUiVerbs.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/ScriptValues.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"

namespace smk {

namespace {
using Args = ScriptRunner::Args;
using Answer = ScriptRunner::Answer;

// A Command reports success as an empty string, so a failed action counts as failed only when its
// reason has text.
std::string Why(const UiResult& r) { return r.ok ? std::string() : r.reason; }

// Three fixed decimals give a stable text, since Compare treats a colour as text: 1, 0.5, 0, 1
// becomes 1.000,0.500,0.000,1.000, and a script has to expect it in that form.
std::string ColorText(const Color& c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
    return buf;
}

// The object's own component, or the first in its children (a button's label).
template <class T>
T* Find(GameObject* obj) {
    // Null passes through, so the color query can hand over a failed lookup unchecked.
    if (!obj) return nullptr;
    if (T* t = obj->GetComponent<T>()) return t;
    return obj->GetComponentInChildren<T>(true);
}
}  // namespace

void AddUiVerbs(ScriptRunner& runner, Engine& engine) {
    Engine* e = &engine;
    // Names are resolved when a verb runs, so objects created after registration can be found too.
    // The result may be null, which the queries below turn into an error.
    auto obj = [e](const std::string& name) { return e->FindIncludingInactive(name); };

    runner.AddCommand("click", 1, [e, obj](const Args& a) { return Why(UiAutomation(*e).ClickObject(obj(a[0]))); });
    runner.AddCommand("hold", 1, [e, obj](const Args& a) { return Why(UiAutomation(*e).HoldObject(obj(a[0]))); });
    runner.AddCommand("release", 1,
                      [e, obj](const Args& a) { return Why(UiAutomation(*e).ReleaseObject(obj(a[0]))); });
    runner.AddCommand("drag", 2, [e, obj](const Args& a) -> std::string {
        auto v = ParseNumber(a[1]);
        // Both ends are allowed: 0 and 1 pass, 1.2 is refused.
        if (!v || *v < 0 || *v > 1) return "the slider position is a number from 0 to 1";
        return Why(UiAutomation(*e).DragSlider(obj(a[0]), static_cast<float>(*v)));
    });
    runner.AddCommand("type", 2, [e, obj](const Args& a) {
        return Why(UiAutomation(*e).TypeInto(obj(a[0]), a[1], true));
    });
    runner.AddCommand("select", 2, [e, obj](const Args& a) -> std::string {
        auto v = ParseNumber(a[1]);
        // 2.0 passes, 2.5 is refused because truncating gives 2, and -1 is refused. The number of
        // options is not checked here.
        if (!v || *v < 0 || *v != static_cast<double>(static_cast<int>(*v))) return "the option is a whole number";
        return Why(UiAutomation(*e).SelectDropdownOption(obj(a[0]), static_cast<int>(*v)));
    });

    runner.AddQuery("text", 1, [obj](const Args& a) -> Answer {
        GameObject* g = obj(a[0]);
        if (!g) return Answer::Fail("no object named " + a[0]);
        // The input field comes first, because Find could otherwise return a Text among its
        // children instead of the field's own text.
        if (auto* f = g->GetComponent<InputField>()) return Answer::Of(f->text());
        if (auto* t = Find<Text>(g)) return Answer::Of(t->text);
        return Answer::Fail(a[0] + " has no text");
    });
    runner.AddQuery("visible", 1, [e, obj](const Args& a) -> Answer {
        GameObject* g = obj(a[0]);
        // A missing object is an error, not false, so a misspelt name cannot pass as hidden.
        if (!g) return Answer::Fail("no object named " + a[0]);
        return Answer::Of(UiAutomation(*e).IsShown(*g));
    });
    runner.AddQuery("color", 1, [obj](const Args& a) -> Answer {
        auto* g = Find<Graphic>(obj(a[0]));
        if (!g) return Answer::Fail(a[0] + " is not an image or a text");
        return Answer::Of(ColorText(g->color));
    });
    runner.AddQuery("fill", 1, [obj](const Args& a) -> Answer {
        GameObject* g = obj(a[0]);
        // Unlike color, this looks at the object itself and not its children, and a missing object
        // gets the same message as one without an Image.
        auto* img = g ? g->GetComponent<Image>() : nullptr;
        if (!img) return Answer::Fail(a[0] + " is not an image");
        return Answer::Of(static_cast<double>(img->fillAmount()));
    });
    runner.AddQuery("value", 1, [obj](const Args& a) -> Answer {
        GameObject* g = obj(a[0]);
        if (!g) return Answer::Fail("no object named " + a[0]);
        // The first match decides the kind of answer: a number, a bool or a text. Compare treats a
        // bool as 1 or 0, so a toggle that is on equals true as well as 1.
        if (auto* s = g->GetComponent<Slider>()) return Answer::Of(static_cast<double>(s->value()));
        if (auto* t = g->GetComponent<Toggle>()) return Answer::Of(t->isOn());
        if (auto* f = g->GetComponent<InputField>()) return Answer::Of(f->text());
        return Answer::Fail(a[0] + " is not a slider, toggle or input field");
    });
}

}  // namespace smk
