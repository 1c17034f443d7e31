#pragma once
// A scroll view: a content rect moved behind a viewport by dragging or the mouse wheel, held so
// the content always covers the viewport (content smaller than the viewport sits at its top, left).
// The normalized position is 0..1 per axis: vertically 1 shows the top, 0 the bottom;
// horizontally 0 shows the left edge.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Canvas units moved per wheel notch.
    static constexpr float kDefaultScrollSensitivity = 20.0f;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the scroll view's own rect when not set
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = kDefaultScrollSensitivity;
    Event<Vector2> onValueChanged;  // the normalized position after each move

    Vector2 normalizedPosition();
    void SetNormalizedPosition(const Vector2& position);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

private:
    Rect ViewRect();
    Rect ContentRect();
    void RebuildContent();
    float NormalizedAxis(int axis);
    void SetNormalizedAxis(int axis, float value);
    void MoveContent(const Vector2& screenShift);
    void ClampContent();
    void NotifyIfMoved(const Vector2& before);

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
};

}  // namespace smk
