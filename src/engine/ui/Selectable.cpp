/*
 * Tracks which pointers press and hover over a widget, derives one state from that and tints the
 * target graphic to match. The pointer handlers update the sets and retint at once; LateUpdate
 * retints again to pick up changes made elsewhere. The state is worked out on request and not
 * stored.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace smk {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

SelectableState Selectable::state() const {
    // Order sets the priority: an unusable widget shows as disabled even while held, and a press
    // outranks a hover.
    if (!IsInteractable()) return SelectableState::Disabled;
    if (!pressedBy_.empty()) return SelectableState::Pressed;
    if (!hoveredBy_.empty()) return SelectableState::Highlighted;
    return SelectableState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::ApplyTint() const {
    Graphic* g = TargetGraphic();
    if (!g) return;
    switch (state()) {
        case SelectableState::Normal: g->tint = colors.normalColor; break;
        case SelectableState::Highlighted: g->tint = colors.highlightedColor; break;
        case SelectableState::Pressed: g->tint = colors.pressedColor; break;
        case SelectableState::Disabled: g->tint = colors.disabledColor; break;
    }
}

void Selectable::OnPointerDown(PointerEventData& data) {
    // Pointer ids are kept instead of a flag, so with two touches down the widget stays pressed
    // until both have lifted.
    pressedBy_.insert(data.pointerId);
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    pressedBy_.erase(data.pointerId);
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData& data) {
    hoveredBy_.insert(data.pointerId);
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData& data) {
    hoveredBy_.erase(data.pointerId);
    ApplyTint();
}

// Interactable flags and canvas groups change without telling anyone; the tint follows each frame.
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::OnDisable() {
    // Forgets held pointers, so the widget doesn't come back still pressed or highlighted when it
    // is enabled again.
    pressedBy_.clear();
    hoveredBy_.clear();
}

}  // namespace smk
