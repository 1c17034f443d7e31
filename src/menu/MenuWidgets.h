#pragma once
// Small builders for the menu's widgets, so a scene reads as its layout: a rect placed at an
// anchor of its parent, a panel, a label, a button with its label, a fill bar, a text field.
// Positions and sizes are canvas units at the canvas's reference resolution (1920 x 1080).
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawItem.h"

namespace smk {

class Button;
class Engine;
class GameObject;
class Image;
class InputField;
class Text;

namespace MenuWidgets {

inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr Vector2 kTopRight{1.0f, 1.0f};
inline constexpr Vector2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vector2 kBottomRight{1.0f, 0.0f};
inline constexpr Vector2 kTop{0.5f, 1.0f};
inline constexpr Vector2 kBottom{0.5f, 0.0f};

inline constexpr int kTitleSize = 56;
inline constexpr int kBodySize = 32;
inline constexpr int kSmallSize = 24;
inline constexpr Color kPanelTint{0.05f, 0.06f, 0.09f, 0.72f};
inline constexpr Color kButtonTint{0.14f, 0.16f, 0.22f, 0.92f};
inline constexpr Color kAccent{1.0f, 0.42f, 0.1f, 1.0f};

// Where a widget sits: anchor and pivot at the same point of the parent, an offset, a size.
struct Spot {
    Vector2 anchor = kCentre;
    Vector2 position;
    Vector2 size{100.0f, 100.0f};
};

// An object under `parent` placed at `spot`.
GameObject* Node(Engine& e, GameObject* parent, const std::string& name, const Spot& spot);
// A full-size object under `parent`, with a background image when `background` is not clear.
GameObject* Panel(Engine& e, GameObject* parent, const std::string& name, const Color& background = Color::clear);
Image* Box(Engine& e, GameObject* parent, const std::string& name, const Spot& spot, const Color& color);
Text* Label(Engine& e, GameObject* parent, const std::string& name, const std::string& text, const Spot& spot,
            int fontSize = kBodySize, TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a label child named name + "Label".
Button* MakeButton(Engine& e, GameObject* parent, const std::string& name, const std::string& label,
                   const Spot& spot, std::function<void()> onClick);
// The label of a button made by MakeButton.
Text* LabelOf(Button& button);
// A horizontal fill bar (fill amount 0..1) over a dark track named name + "Track".
Image* FillBar(Engine& e, GameObject* parent, const std::string& name, const Spot& spot, const Color& color);
// A one-line text field with its label child name + "Text" and a hint.
InputField* Field(Engine& e, GameObject* parent, const std::string& name, const Spot& spot, const std::string& hint);

}  // namespace MenuWidgets
}  // namespace smk
