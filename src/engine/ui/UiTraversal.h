#pragma once
// Walks the active canvases in draw order and hands each enabled graphic to a visitor with its
// layout and what the canvas groups and rect masks above it add up to. The draw list and the
// event system's raycast both stand on this walk, so what is touchable is exactly what is drawn.
#include <functional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace smk {

class Canvas;
class Engine;
class GameObject;
class Graphic;

struct UiNode {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;  // the root canvas being walked
    RectLayout layout;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

struct UiRaycastHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return object != nullptr; }
};

class UiTraversal {
public:
    using Visitor = std::function<void(Graphic&, const UiNode&)>;

    // Enabled root canvases, lowest sortingOrder first (ties in the order they were enabled).
    static std::vector<Canvas*> RootCanvases(Engine& engine);
    static void Walk(Engine& engine, const Visitor& visit);
    static void WalkCanvas(Canvas& canvas, const Visitor& visit);
    // The top-most raycast target under the point: the last one drawn there, among graphics whose
    // canvas groups block raycasts and whose masks do not clip the point away.
    static UiRaycastHit Raycast(Engine& engine, const Vector2& screenPoint);
};

}  // namespace smk
