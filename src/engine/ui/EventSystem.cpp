/*
 * Turns pointer and text input into calls on widget handlers, with one PointerState kept per
 * pointer id. MoveTo is the common step: it raycasts, updates the hover chain and, while the
 * pointer is down, feeds the drag; a new press then goes on to Press and the end of one to
 * Release. Handlers may destroy objects or call back into the system, so targets are held as Refs,
 * and idle touches are purged just at the start of an outermost pointer call. Keyboard text takes
 * a separate path to the single focused field, whose edit ends when a new press lands outside it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

namespace {

// A disabled component does not count, so an object whose sole H handler is off is passed over and
// HandlerObject carries on to its parent.
template <class H>
bool HasHandler(const GameObject& g) {
    for (auto& c : g.components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The first object from `from` up through its parents with an enabled handler of kind H.
template <class H>
GameObject* HandlerObject(GameObject* from) {
    for (GameObject* g = from; g; g = g->parent())
        if (HasHandler<H>(*g)) return g;
    return nullptr;
}

// Calls every enabled H handler of the object; true when there was one.
template <class H, class F>
bool Execute(GameObject* obj, F&& call) {
    if (!obj) return false;
    // Targets are gathered before the first call because a handler may change the component list
    // being walked. Each one is checked again just before its turn, so a component that an earlier
    // handler destroyed or disabled is skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : obj->components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    }
    return !targets.empty();
}

// The nearest object with an enabled handler gets the call and its parents do not. The result is a
// Ref because the handler may destroy that very object; it is empty when nothing handled the call.
template <class H, class F>
Ref<GameObject> ExecuteHierarchy(GameObject* from, F&& call) {
    Ref<GameObject> target = HandlerObject<H>(from);
    Execute<H>(target.Get(), call);
    return target;
}

bool Contains(const std::vector<GameObject*>& chain, const GameObject* g) {
    return std::find(chain.begin(), chain.end(), g) != chain.end();
}

}  // namespace

// Counts nested pointer calls. State hands out references into pointers_, so a purge inside a
// nested call could erase the entry an outer call is still using; at depth 0 no such reference is
// held. Adding a pointer while nested is fine, since inserting into a std::map leaves references
// to its other entries valid.
class EventSystem::DepthGuard {
public:
    explicit DepthGuard(EventSystem& es) : es_(es) {
        if (es_.depth_ == 0) es_.PurgeIdlePointers();
        ++es_.depth_;
    }
    ~DepthGuard() { --es_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    EventSystem& es_;
};

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

EventSystem& EventSystem::Of(Engine& engine) {
    if (auto* es = engine.services().Get<EventSystem>()) return *es;
    auto made = std::make_shared<EventSystem>(engine);
    engine.services().Set<EventSystem>(made);
    return *made;
}

EventSystem* EventSystem::Find(Engine& engine) { return engine.services().Get<EventSystem>(); }

void EventSystem::SetScreenSize(const Vector2& pixels) { screenSize_ = pixels; }

Vector2 EventSystem::FromTopLeft(const Vector2& windowPoint) const {
    // On a screen 1080 high, a window y of 100 becomes 980.
    return {windowPoint.x, screenSize_.y - windowPoint.y};
}

void EventSystem::RegisterCanvas(Canvas& canvas) {
    // Removing the old entry first keeps a canvas that registers twice listed once, now at the
    // end. Dead Refs are swept out in the same pass.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.Get() == &canvas; });
    canvases_.emplace_back(&canvas);
}

void EventSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.Get() == &canvas; });
}

std::vector<Canvas*> EventSystem::canvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.Get()) out.push_back(c);
    return out;
}

UiRaycastHit EventSystem::Raycast(const Vector2& screenPoint) { return UiTraversal::Raycast(engine_, screenPoint); }

EventSystem::PointerState& EventSystem::State(int pointerId) {
    auto [it, inserted] = pointers_.try_emplace(pointerId);
    if (inserted) it->second.data.pointerId = pointerId;
    return it->second;
}

// Touches that are up and hover nothing are gone; only done when no pointer call is running.
void EventSystem::PurgeIdlePointers() {
    std::erase_if(pointers_, [](const auto& kv) {
        return kv.first != kMousePointerId && !kv.second.down && kv.second.hovered.empty();
    });
}

// Compares the old and new chains from the hit object up to its root. Moving between two buttons
// of one panel sends an exit to the first and an enter to the second, while the panel, being in
// both chains, hears nothing. The new chain is stored before any handler runs, so a nested call
// compares against current state. A null hit empties the chain and sends just exits.
void EventSystem::UpdateHover(PointerState& st, GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* g = hit; g; g = g->parent()) chain.push_back(g);
    std::vector<GameObject*> old;
    for (auto& r : st.hovered)
        if (GameObject* g = r.Get()) old.push_back(g);
    st.hovered.clear();
    for (GameObject* g : chain) st.hovered.emplace_back(g);
    st.data.pointerEnter = hit;
    std::vector<Ref<GameObject>> leaving, entering;
    for (GameObject* g : old)
        if (!Contains(chain, g)) leaving.emplace_back(g);
    for (GameObject* g : chain)
        if (!Contains(old, g)) entering.emplace_back(g);
    for (auto& r : leaving) Execute<IPointerExitHandler>(r.Get(), [&](auto& h) { h.OnPointerExit(st.data); });
    for (auto& r : entering) Execute<IPointerEnterHandler>(r.Get(), [&](auto& h) { h.OnPointerEnter(st.data); });
}

// Starts or continues a drag after a move. With the threshold on, a press at (100, 100) moved to
// (106, 100) is still a press, and at (110, 100) the distance reaches 10 and the drag begins; that
// same move then also delivers the first OnDrag. If one object holds both the press and the drag,
// it keeps its press and can still be clicked on release.
void EventSystem::ProcessDrag(PointerState& st) {
    PointerEventData& d = st.data;
    if (!d.pointerDrag || d.delta == Vector2::zero) return;
    if (!d.dragging &&
        (!d.useDragThreshold || Vector2::Distance(d.position, d.pressPosition) >= kDragThresholdPixels)) {
        Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](auto& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (!d.dragging) return;
    // The drag took the touch from the widget it was pressing: that widget is released, unclicked.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](auto& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
    }
    Execute<IDragHandler>(d.pointerDrag.Get(), [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::MoveTo(PointerState& st, const Vector2& position) {
    // Must come before the position is overwritten, or the delta would be zero and no drag would
    // ever start.
    st.data.delta = position - st.data.position;
    st.data.position = position;
    const UiRaycastHit hit = Raycast(position);
    st.data.currentRaycast = hit.object;
    UpdateHover(st, hit.object);
    // Dragging comes after the hover update, so drag handlers see the raycast result for the new
    // position.
    if (st.down) ProcessDrag(st);
}

void EventSystem::Press(PointerState& st, GameObject* hitObject) {
    PointerEventData& d = st.data;
    // Held as a Ref because OnPointerDown may destroy the object, and it is used again afterwards
    // to find the click and drag handlers.
    Ref<GameObject> hit = hitObject;
    d.pressPosition = d.position;
    d.delta = Vector2::zero;
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset before OnInitializePotentialDrag is called, so a handler that turns the threshold off
    // there has its choice kept for this press.
    d.useDragThreshold = true;
    d.pressRaycast = hit;
    // Set before any handler runs, so a nested PointerDown for the same pointer is treated as a
    // move and not as a second press.
    st.down = true;
    Ref<GameObject> pressed = ExecuteHierarchy<IPointerDownHandler>(hit.Get(), [&](auto& h) { h.OnPointerDown(d); });
    // A widget that handles clicks but not presses must still be remembered, as Release compares
    // the click target with pointerPress.
    if (!pressed) pressed = HandlerObject<IPointerClickHandler>(hit.Get());
    d.pointerPress = pressed;
    d.pointerDrag = HandlerObject<IDragHandler>(hit.Get());
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.Get(),
                                             [&](auto& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::PointerDown(int pointerId, const Vector2& position) {
    DepthGuard guard(*this);
    PointerState& st = State(pointerId);
    if (st.down) {  // a second press of a held pointer is only a move
        MoveTo(st, position);
        return;
    }
    st.data.position = position;  // a new touch has not moved
    MoveTo(st, position);
    // The old field reports its final text before the new widget sees the press. Its listeners may
    // destroy the hit object, so currentRaycast is read afresh for Press.
    DeselectUnless(st.data.currentRaycast.Get());
    Press(st, st.data.currentRaycast.Get());
}

void EventSystem::PointerMove(int pointerId, const Vector2& position) {
    DepthGuard guard(*this);
    MoveTo(State(pointerId), position);
}

void EventSystem::Release(PointerState& st, bool allowClick) {
    PointerEventData& d = st.data;
    // A copy, so the comparison below still has the pressed object if OnPointerUp leads to a
    // nested call that resets d.pointerPress.
    Ref<GameObject> press = d.pointerPress;
    Execute<IPointerUpHandler>(press.Get(), [&](auto& h) { h.OnPointerUp(d); });
    if (allowClick && d.eligibleForClick && press) {
        // The click handler is looked up from the release point, so pressing a button's label and
        // releasing on its icon both lead to the button and count as a click. If the press was
        // taken by a child's own down handler while the click handler sits on the parent, the
        // objects differ and there is no click.
        GameObject* clickTarget = HandlerObject<IPointerClickHandler>(d.currentRaycast.Get());
        if (clickTarget == press.Get())
            Execute<IPointerClickHandler>(clickTarget, [&](auto& h) { h.OnPointerClick(d); });
    }
    if (d.dragging && d.pointerDrag)
        Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](auto& h) { h.OnEndDrag(d); });
    // Cleared after the handlers have run, so OnPointerUp, OnPointerClick and OnEndDrag can still
    // read the press and drag from the event data.
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
    d.eligibleForClick = false;
    st.down = false;
    // A lifted finger is no longer over anything; the mouse stays where it is.
    if (d.pointerId != kMousePointerId) UpdateHover(st, nullptr);
}

void EventSystem::PointerUp(int pointerId, const Vector2& position) {
    DepthGuard guard(*this);
    PointerState& st = State(pointerId);
    if (!st.down) {  // a release with no press: a touch only leaves, the mouse only moves
        if (pointerId == kMousePointerId) {
            MoveTo(st, position);
        } else {
            UpdateHover(st, nullptr);
        }
        return;
    }
    MoveTo(st, position);  // the widget under the release decides the click, as it is now
    Release(st, true);
}

void EventSystem::PointerCancel(int pointerId) {
    DepthGuard guard(*this);
    // Uses find and not State, so cancelling an unknown pointer does not create an entry for it.
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    if (it->second.down) {
        Release(it->second, false);
    } else if (pointerId != kMousePointerId) {
        UpdateHover(it->second, nullptr);
    }
}

void EventSystem::Scroll(const Vector2& position, const Vector2& wheelDelta) {
    DepthGuard guard(*this);
    PointerState& st = State(kMousePointerId);
    MoveTo(st, position);
    // The wheel delta is present just for this call and zeroed afterwards, so later mouse events
    // do not carry it. A list row without a scroll handler passes the wheel up to the nearest
    // parent that has one.
    st.data.scrollDelta = wheelDelta;
    ExecuteHierarchy<IScrollHandler>(st.data.currentRaycast.Get(), [&](auto& h) { h.OnScroll(st.data); });
    st.data.scrollDelta = Vector2::zero;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.currentRaycast;
}

// Points into pointers_. A touch's entry is erased by a later pointer call once it is up and
// hovers nothing, so look it up again instead of keeping the pointer.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

std::vector<int> EventSystem::pointerIds() const {
    std::vector<int> out;
    for (auto& kv : pointers_) out.push_back(kv.first);
    return out;
}

// A press anywhere but on the focused field ends its edit.
void EventSystem::DeselectUnless(GameObject* hit) {
    InputField* f = focused_.Get();
    if (!f) return;
    // Walks upwards because the raycast may hit a child of the field, such as its label.
    for (GameObject* g = hit; g; g = g->parent())
        if (g->GetComponent<InputField>() == f) return;
    ClearFocus(true);
}

InputField* EventSystem::focused() const { return focused_.Get(); }

void EventSystem::SetFocus(InputField* field) {
    // Pressing the field that already has the focus changes nothing: no end-of-edit report, and
    // its text is not selected again.
    if (focused_.Get() == field) return;
    ClearFocus(true);
    focused_ = field;
    if (field) field->FocusGained();
}

void EventSystem::ClearFocus(bool sendEndEdit) {
    InputField* f = focused_.Get();
    // Emptied before FocusLost runs, so an onEndEdit listener that calls ClearFocus finds no field
    // and the edit is reported once.
    focused_.Reset();
    if (f) f->FocusLost(sendEndEdit);
}

void EventSystem::TypeText(std::string_view utf8) {
    InputField* f = focused_.Get();
    if (f && f->isActiveAndEnabled()) f->TypeText(utf8);
}

void EventSystem::Backspace() {
    InputField* f = focused_.Get();
    if (f && f->isActiveAndEnabled()) f->Backspace();
}

void EventSystem::SubmitText() { ClearFocus(true); }

}  // namespace smk
