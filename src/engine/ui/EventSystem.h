#pragma once
// Turns touches, the mouse and typed text into widget events, the way a player's fingers do:
// each pointer is raycast against the drawn widgets (top-most first), a press goes to what it
// landed on, a click only when the release is over the same widget, drags go to the widget that
// takes them even when the finger leaves it, and several touches work at once. One per engine,
// reached as a service: EventSystem::Of(engine).
//
// Screen coordinates are pixels with the origin at the bottom-left corner and y up; a window
// back end with a top-left origin converts with FromTopLeft.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiTraversal.h"

namespace smk {

class Canvas;
class Engine;
class GameObject;
class InputField;

class EventSystem {
public:
    static constexpr int kMousePointerId = -1;
    // How far a press must travel before a widget that uses the threshold starts dragging, so a
    // tap on a list row is not taken for a scroll.
    static constexpr float kDragThresholdPixels = 10.0f;
    static constexpr Vector2 kDefaultScreenSize{1920.0f, 1080.0f};

    explicit EventSystem(Engine& engine);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The engine's event system, made on first use.
    static EventSystem& Of(Engine& engine);
    // Null when none was made yet (for teardown paths).
    static EventSystem* Find(Engine& engine);

    // ---- the window ----
    Vector2 screenSize() const { return screenSize_; }
    void SetScreenSize(const Vector2& pixels);
    Vector2 FromTopLeft(const Vector2& windowPoint) const;

    // ---- canvases (each canvas registers itself while enabled) ----
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    std::vector<Canvas*> canvases() const;

    UiRaycastHit Raycast(const Vector2& screenPoint);

    // ---- pointers: touches are numbered from 0, the mouse is kMousePointerId ----
    void PointerDown(int pointerId, const Vector2& position);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);
    // The touch was taken away (window lost focus): releases without a click.
    void PointerCancel(int pointerId);
    // Mouse wheel notches at a point.
    void Scroll(const Vector2& position, const Vector2& wheelDelta);
    bool IsPointerDown(int pointerId) const;
    // True while the pointer is over a widget that catches touches (so a camera drag can ignore it).
    bool IsPointerOverUi(int pointerId) const;
    const PointerEventData* pointer(int pointerId) const;
    std::vector<int> pointerIds() const;

    // ---- keyboard text, for the focused input field ----
    InputField* focused() const;
    // Ends the edit of the field that had the focus.
    void SetFocus(InputField* field);
    void ClearFocus(bool sendEndEdit = true);
    void TypeText(std::string_view utf8);
    void Backspace();
    // Finishes the edit (Enter): the field reports its text and loses the focus.
    void SubmitText();

private:
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // from the deepest object up
        bool down = false;
    };
    class DepthGuard;

    PointerState& State(int pointerId);
    void MoveTo(PointerState& st, const Vector2& position);
    void UpdateHover(PointerState& st, GameObject* hit);
    void ProcessDrag(PointerState& st);
    void Press(PointerState& st, GameObject* hit);
    void Release(PointerState& st, bool allowClick);
    void DeselectUnless(GameObject* hit);
    void PurgeIdlePointers();

    Engine& engine_;
    Vector2 screenSize_ = kDefaultScreenSize;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, PointerState> pointers_;
    Ref<InputField> focused_;
    int depth_ = 0;  // pointer calls in progress (a handler may start another)
};

}  // namespace smk
