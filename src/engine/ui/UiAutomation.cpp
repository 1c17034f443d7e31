/*
 * Turns requests such as click, hold, drag or type into pointer and text events on the engine's
 * event system. Each action first finds a touch point and checks that the object is visible, on
 * screen and uncovered, then that it is interactable, and only then sends events. The first failed
 * check returns its reason and stops the action. A hold leaves its pointer down in the event
 * system, and a later release finds it there by the object it pressed.
 */
#include "engine/ui/UiAutomation.h"

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace smk {

namespace {
// Half a pixel in from a rect's far edge, which a rect does not contain.
constexpr float kEdgeInset = 0.5f;

std::string Quoted(const GameObject& g) { return "'" + g.name() + "'"; }

std::string Where(const Vector2& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

// The topmost inactive object at or above g.
const GameObject* HiddenBy(const GameObject& g) {
    const GameObject* hidden = nullptr;
    for (const GameObject* a = &g; a; a = a->parent())
        if (!a->activeSelf()) hidden = a;
    // Null when the object and all its parents are active themselves; otherwise the last one
    // found, which is the highest.
    return hidden;
}
}  // namespace

UiAutomation::UiAutomation(Engine& engine) : events_(EventSystem::Of(engine)) {}

UiResult UiAutomation::CheckLands(GameObject& obj, const Vector2& point) {
    const UiRaycastHit hit = events_.Raycast(point);
    if (!hit) return UiResult::Fail("the touch at " + Where(point) + " on " + Quoted(obj) + " lands on nothing");
    // A hit on a child counts, as when a button's label or icon takes the touch; a hit on a parent
    // or sibling means covered.
    if (!hit.object->IsChildOf(&obj))
        return UiResult::Fail(Quoted(obj) + " is covered by " + Quoted(*hit.object) + " at " + Where(point));
    return UiResult::Ok();
}

// The checks run from the broadest cause to the narrowest, so the reason names the first thing to
// put right. The point is already written when the off-screen or covered check fails, so use it
// only on success.
UiResult UiAutomation::TouchPoint(GameObject* obj, Vector2& point) {
    if (!obj) return UiResult::Fail("no such object");
    if (!obj->activeInHierarchy()) {
        const GameObject* by = HiddenBy(*obj);
        if (by && by != obj) return UiResult::Fail(Quoted(*obj) + " is hidden (" + Quoted(*by) + " is inactive)");
        return UiResult::Fail(Quoted(*obj) + " is hidden");
    }
    Canvas* canvas = Canvas::RootCanvasOf(*obj);
    if (!canvas) return UiResult::Fail(Quoted(*obj) + " is not under a canvas");
    if (!canvas->isActiveAndEnabled()) return UiResult::Fail("the canvas of " + Quoted(*obj) + " is disabled");
    const RectLayout layout = RectTransform::LayoutOf(*obj);
    point = layout.ScreenRect().center();
    const Vector2 screen = events_.screenSize();
    if (!Rect(Vector2::zero, screen).Contains(point))
        return UiResult::Fail(Quoted(*obj) + " is off screen at " + Where(point));
    return CheckLands(*obj, point);
}

// The nearest selectable at or above the object decides, so clicking a label inside a locked
// button fails and names the button. With no selectable on the way up, there is nothing to lock
// and the check passes.
UiResult UiAutomation::CheckInteractable(GameObject& obj) {
    for (GameObject* g = &obj; g; g = g->parent()) {
        if (auto* s = g->GetComponent<Selectable>()) {
            if (!s->IsInteractable()) return UiResult::Fail(Quoted(*g) + " is not interactable");
            return UiResult::Ok();
        }
    }
    return UiResult::Ok();
}

// Takes the lowest number not in use: with 1000 holding a pedal, the next click gets 1001 and
// leaves the hold alone.
int UiAutomation::FreePointerId() const {
    int id = kFirstPointerId;
    while (events_.IsPointerDown(id)) ++id;
    return id;
}

UiResult UiAutomation::ClickObject(GameObject* obj) {
    Vector2 p;
    // This also rejects null, so the object may be dereferenced from here on.
    if (UiResult r = TouchPoint(obj, p); !r) return r;
    if (UiResult r = CheckInteractable(*obj); !r) return r;
    const int id = FreePointerId();
    events_.PointerDown(id, p);
    events_.PointerUp(id, p);
    return UiResult::Ok();
}

UiResult UiAutomation::HoldObject(GameObject* obj) {
    Vector2 p;
    if (UiResult r = TouchPoint(obj, p); !r) return r;
    if (UiResult r = CheckInteractable(*obj); !r) return r;
    // The id is not handed back; ReleaseObject searches for it.
    events_.PointerDown(FreePointerId(), p);
    return UiResult::Ok();
}

UiResult UiAutomation::ReleaseObject(GameObject* obj) {
    if (!obj) return UiResult::Fail("no such object");
    for (int id : events_.pointerIds()) {
        // Skips the window's real touches, which are numbered lower, and pointers that are already
        // up.
        if (id < kFirstPointerId || !events_.IsPointerDown(id)) continue;
        const PointerEventData* d = events_.pointer(id);
        GameObject* pressed = d->pressRaycast.Get();
        // Matches on what the press hit, not on where the pointer is now. One touch is lifted per
        // call, so an object held twice needs two releases.
        if (pressed && pressed->IsChildOf(obj)) {
            events_.PointerUp(id, d->position);
            return UiResult::Ok();
        }
    }
    return UiResult::Fail(Quoted(*obj) + " is not held");
}

UiResult UiAutomation::DragSlider(GameObject* obj, float normalizedValue) {
    Vector2 centre;
    if (UiResult r = TouchPoint(obj, centre); !r) return r;
    auto* slider = obj->GetComponent<Slider>();
    if (!slider) return UiResult::Fail(Quoted(*obj) + " has no slider");
    if (UiResult r = CheckInteractable(*obj); !r) return r;
    const Vector2 target = slider->ScreenPointFor(normalizedValue);
    // Without an active handle the press goes straight to the target, and the press alone can set
    // the value.
    Vector2 press = target;
    RectTransform* handle = slider->handleRect.Get();
    if (handle && handle->gameObject().activeInHierarchy()) {
        // Pressing the handle's centre grabs it there, and the move then carries it to the target.
        press = handle->ScreenRect().center();
    } else {
        const Rect area = slider->DragArea();
        // Keeps the press inside the area even at the maximum: for an area from 100 to 300, a
        // target of 300 is pressed at 299.5 and then dragged to 300.
        press.x = Mathf::Clamp(press.x, area.xMin(), area.xMax() - kEdgeInset);
        press.y = Mathf::Clamp(press.y, area.yMin(), area.yMax() - kEdgeInset);
    }
    // The first check covered only the slider's centre; the press may land elsewhere, where
    // something else could be on top.
    if (UiResult r = CheckLands(*obj, press); !r) return r;
    const int id = FreePointerId();
    events_.PointerDown(id, press);
    if (target != press) events_.PointerMove(id, target);
    events_.PointerUp(id, target);
    return UiResult::Ok();
}

UiResult UiAutomation::TypeInto(GameObject* obj, std::string_view text, bool submit) {
    Vector2 p;
    if (UiResult r = TouchPoint(obj, p); !r) return r;
    auto* field = obj->GetComponent<InputField>();
    if (!field) return UiResult::Fail(Quoted(*obj) + " has no input field");
    if (UiResult r = ClickObject(obj); !r) return r;
    // TypeText takes no target, so typing without this check could send the text to another field.
    if (events_.focused() != field) return UiResult::Fail(Quoted(*obj) + " did not take the focus");
    events_.TypeText(text);
    if (submit) events_.SubmitText();
    return UiResult::Ok();
}

UiResult UiAutomation::SelectDropdownOption(GameObject* obj, int index) {
    Vector2 p;
    if (UiResult r = TouchPoint(obj, p); !r) return r;
    auto* dropdown = obj->GetComponent<Dropdown>();
    if (!dropdown) return UiResult::Fail(Quoted(*obj) + " has no choice list");
    const int count = static_cast<int>(dropdown->options().size());
    if (index < 0 || index >= count)
        return UiResult::Fail("option " + std::to_string(index) + " of " + Quoted(*obj) + " is out of range (" +
                              std::to_string(count) + " options)");
    // An open list is left alone, as another tap on the dropdown is not needed to reach the
    // option.
    if (!dropdown->isExpanded()) {
        if (UiResult r = ClickObject(obj); !r) return r;
    }
    // Looked up only after the tap, because the option's object is expected once the list is open.
    GameObject* item = dropdown->ItemObject(index);
    if (!item) return UiResult::Fail("the list of " + Quoted(*obj) + " did not open");
    // The option passes the same checks as any click, so one that is off screen or covered is
    // reported, not chosen.
    return ClickObject(item);
}

// Looks at state only, not at place: an object that is off screen or covered still counts as
// shown.
bool UiAutomation::IsShown(const GameObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    Canvas* canvas = Canvas::RootCanvasOf(obj);
    return canvas && canvas->isActiveAndEnabled() && CanvasGroup::EffectiveAlpha(obj) > 0.0f;
}

}  // namespace smk
