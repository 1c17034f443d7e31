#pragma once
// Operates widgets the way a player's finger would, for tests and the headless runner: every
// action touches the centre of the widget's screen rect through the same raycast and events as a
// real touch, so a hidden, covered or locked widget is not operated. Each action answers whether
// it landed and, when not, why in words a script line can print.
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace smk {

class Engine;
class EventSystem;
class GameObject;

struct UiResult {
    bool ok = true;
    std::string reason;  // empty when ok
    explicit operator bool() const { return ok; }
    static UiResult Ok() { return {}; }
    static UiResult Fail(std::string why) { return {false, std::move(why)}; }
};

class UiAutomation {
public:
    // Touches of the runner are numbered from here, apart from the window's real touches.
    static constexpr int kFirstPointerId = 1000;

    explicit UiAutomation(Engine& engine);

    // Press and release at the centre. A null object is reported as missing.
    UiResult ClickObject(GameObject* obj);
    // Press at the centre and keep the touch down (pedals, held buttons), until ReleaseObject.
    UiResult HoldObject(GameObject* obj);
    UiResult ReleaseObject(GameObject* obj);
    // Press on the slider (on its handle when it has one) and drag to the normalized value.
    UiResult DragSlider(GameObject* obj, float normalizedValue);
    // Tap the field to focus it, type the text (replacing what was there) and, with submit, finish
    // the edit as Enter does.
    UiResult TypeInto(GameObject* obj, std::string_view text, bool submit = true);
    // Open the choice list and tap the option.
    UiResult SelectDropdownOption(GameObject* obj, int index);

    // Where a touch reaches the object: the centre of its rect, when the raycast there lands on it
    // or one of its children.
    UiResult TouchPoint(GameObject* obj, Vector2& point);
    // Active, under an enabled canvas and not faded out by its canvas groups.
    bool IsShown(const GameObject& obj);

private:
    UiResult CheckLands(GameObject& obj, const Vector2& point);
    UiResult CheckInteractable(GameObject& obj);
    int FreePointerId() const;

    EventSystem& events_;
};

}  // namespace smk
