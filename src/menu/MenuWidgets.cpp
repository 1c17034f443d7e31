/*
 * Builds the menu's widgets as objects with their components already wired, each hung under a
 * given parent. Node creates and places an object from a Spot, Box and Label add one visible
 * component to it, and the button, bar and field are put together from boxes, with stretched child
 * objects for their texts. Each builder returns the object or component that a scene goes on to
 * adjust.
 */
#include "menu/MenuWidgets.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace smk::MenuWidgets {

namespace {
constexpr Color kTrack{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kFieldTint{1.0f, 1.0f, 1.0f, 0.12f};
constexpr Color kHintTint{1.0f, 1.0f, 1.0f, 0.45f};
constexpr float kFieldInset = 16.0f;
}  // namespace

GameObject* Node(Engine& e, GameObject* parent, const std::string& name, const Spot& spot) {
    GameObject* g = e.CreateObject(name, parent);
    // The spot's anchor is passed twice, as anchor and as pivot, so kTopRight with position {-20,
    // -20} leaves the widget's top right corner 20 units in from its parent's.
    RectTransform::Of(*g).Place(spot.anchor, spot.anchor, spot.position, spot.size);
    return g;
}

GameObject* Panel(Engine& e, GameObject* parent, const std::string& name, const Color& background) {
    GameObject* g = e.CreateObject(name, parent);
    RectTransform::Of(*g).Stretch();
    // A background with zero alpha adds no Image at all, so a lookup for one on such a panel finds
    // nothing.
    if (background.a > 0.0f) g->AddComponent<Image>()->color = background;
    return g;
}

Image* Box(Engine& e, GameObject* parent, const std::string& name, const Spot& spot, const Color& color) {
    auto* image = Node(e, parent, name, spot)->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(Engine& e, GameObject* parent, const std::string& name, const std::string& text, const Spot& spot,
            int fontSize, TextAnchor alignment) {
    auto* label = Node(e, parent, name, spot)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    return label;
}

Button* MakeButton(Engine& e, GameObject* parent, const std::string& name, const std::string& label,
                   const Spot& spot, std::function<void()> onClick) {
    Image* face = Box(e, parent, name, spot, kButtonTint);
    auto* button = face->gameObject().AddComponent<Button>();
    button->targetGraphic = face;
    // Calling an empty std::function throws, so a button built without an action gets no
    // subscriber.
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    GameObject* text = e.CreateObject(name + "Label", &face->gameObject());
    RectTransform::Of(*text).Stretch();
    auto* t = text->AddComponent<Text>();
    t->text = label;
    t->fontSize = kBodySize;
    t->alignment = TextAnchor::MiddleCenter;
    return button;
}

// Finds the label by component, not by name; this holds while the label is the only Text under the
// button.
Text* LabelOf(Button& button) { return button.gameObject().GetComponentInChildren<Text>(true); }

Image* FillBar(Engine& e, GameObject* parent, const std::string& name, const Spot& spot, const Color& color) {
    // The track is a sibling made before the bar, not its parent, so hiding or moving the returned
    // bar leaves the track in place.
    Box(e, parent, name + "Track", spot, kTrack)->raycastTarget = false;
    Image* bar = Box(e, parent, name, spot, color);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    bar->raycastTarget = false;
    bar->SetFillAmount(0.0f);
    return bar;
}

InputField* Field(Engine& e, GameObject* parent, const std::string& name, const Spot& spot, const std::string& hint) {
    Image* back = Box(e, parent, name, spot, kFieldTint);
    auto* field = back->gameObject().AddComponent<InputField>();
    field->targetGraphic = back;
    GameObject* textObj = e.CreateObject(name + "Text", &back->gameObject());
    // The inset comes off both sides: a field 400 units wide leaves 368 for its text.
    RectTransform::Of(*textObj).Stretch({kFieldInset, 0.0f}, {-kFieldInset, 0.0f});
    auto* text = textObj->AddComponent<Text>();
    text->fontSize = kBodySize;
    text->alignment = TextAnchor::MiddleLeft;
    field->textComponent = text;
    GameObject* hintObj = e.CreateObject(name + "Hint", &back->gameObject());
    // Same rectangle, font size and alignment as the text, so typing starts exactly where the hint
    // stood.
    RectTransform::Of(*hintObj).Stretch({kFieldInset, 0.0f}, {-kFieldInset, 0.0f});
    auto* hintText = hintObj->AddComponent<Text>();
    hintText->text = hint;
    hintText->fontSize = kBodySize;
    hintText->alignment = TextAnchor::MiddleLeft;
    hintText->color = kHintTint;
    field->placeholder = hintText;
    return field;
}

}  // namespace smk::MenuWidgets
