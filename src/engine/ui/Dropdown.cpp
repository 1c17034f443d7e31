/*
 * Keeps a list of options and one chosen index, and builds the open list from ordinary UI objects
 * whenever it is shown. A click on the control leads to Show, which puts a blocker and then a list
 * under the root canvas and fills the list through BuildItem. A click on a row sets the value and
 * then calls Hide, which destroys both objects. Between calls value_ is a valid index, or 0 when
 * there are no options, and the control counts as expanded for as long as list_ refers to an
 * object.
 */
#include "engine/ui/Dropdown.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace smk {

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // With value_ at 2, a new list of two options gives Clamp(2, 0, 1) = 1. An empty list skips
    // the clamp, whose upper bound would be -1.
    value_ = options_.empty() ? 0 : Mathf::Clamp(value_, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    // The longer list is built in a copy, so passing this dropdown's own options() works: insert
    // does not read from the vector it is growing.
    std::vector<std::string> all = options_;
    all.insert(all.end(), options.begin(), options.end());
    SetOptions(std::move(all));
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    if (options_.empty()) return;
    const int clamped = Mathf::Clamp(index, 0, static_cast<int>(options_.size()) - 1);
    // The clamped index is what gets compared, so asking for 9 among three options while the last
    // is chosen is no change and reports nothing.
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get())
        caption->text = options_.empty() ? std::string() : options_[static_cast<size_t>(value_)];
}

GameObject* Dropdown::ItemObject(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)].Get();
}

void Dropdown::Show() {
    if (isExpanded() || !IsInteractable()) return;
    Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    if (!canvas) return;
    const Rect own = RectTransform::Of(gameObject()).ScreenRect();
    // The screen rect is in pixels and the list is sized in canvas units: 300 pixels at scale 1.5
    // make 200 units. A scale of zero or less falls back to 1 to keep the division valid.
    const float scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    Ref<Dropdown> self(this);

    // Made before the list, so that it lies behind it and leaves the rows clickable.
    GameObject* blocker = engine().CreateObject("Blocker", &canvas->gameObject());
    RectTransform::Of(*blocker).Stretch();
    // The colour is invisible, but the image keeps its default raycastTarget and so still catches
    // touches.
    blocker->AddComponent<Image>()->color = Color::clear;
    blocker->AddComponent<Button>()->onClick.Subscribe([self] {
        if (self) self->Hide();
    });
    blocker_ = blocker;

    GameObject* list = engine().CreateObject("Dropdown List", &canvas->gameObject());
    const float height = itemHeight * static_cast<float>(options_.size());
    Vector2 below = canvas->ScreenToCanvas({own.xMin(), own.yMin()});
    RectTransform& lrt = RectTransform::Of(*list);
    // Canvas y grows upwards, so this asks whether the list fits under the bottom edge. Four rows
    // of 60 need 240: a bottom edge at 300 leaves 60 and opens down, one at 200 gives -40 and
    // opens up.
    if (below.y - height >= 0.0f) {
        lrt.Place(Vector2::zero, {0.0f, 1.0f}, below, {own.width / scale, height});
    } else {  // no room below: open upwards
        lrt.Place(Vector2::zero, Vector2::zero, canvas->ScreenToCanvas({own.xMin(), own.yMax()}),
                  {own.width / scale, height});
    }
    list->AddComponent<Image>()->color = listColor;
    list_ = list;

    const Text* caption = captionText.Get();
    const int fontSize = itemFontSize > 0 ? itemFontSize : (caption ? caption->fontSize : Text::kDefaultFontSize);
    items_.clear();
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) BuildItem(*list, i, fontSize);
}

void Dropdown::BuildItem(GameObject& list, int index, int fontSize) {
    GameObject* item = engine().CreateObject("Item " + std::to_string(index), &list);
    // Rows hang from the top of the list, so row 2 at height 60 starts at -120. The width of 0
    // becomes the full width of the list once anchorMax is moved to the right edge below.
    RectTransform::Of(*item).Place({0.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -itemHeight * static_cast<float>(index)},
                                   {0.0f, itemHeight});
    RectTransform::Of(*item).anchorMax = Vector2::one;
    item->AddComponent<Image>()->color = index == value_ ? selectedItemColor : itemColor;
    Ref<Dropdown> self(this);
    item->AddComponent<Button>()->onClick.Subscribe([self, index] {
        if (!self) return;
        // Listeners of onValueChanged run inside this call and may destroy the dropdown, so self
        // is tested again before Hide.
        self->SetValue(index);
        if (self) self->Hide();
    });
    GameObject* label = engine().CreateObject("Item Label", item);
    RectTransform::Of(*label).Stretch({kLabelInset, 0.0f}, {-kLabelInset, 0.0f});
    auto* text = label->AddComponent<Text>();
    text->text = options_[static_cast<size_t>(index)];
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = itemTextColor;
    items_.emplace_back(item);
}

void Dropdown::Hide() {
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        GameObject* g = part->Get();
        // The Ref is emptied before the object is deactivated, so a Hide that starts during that
        // step finds nothing left to close.
        part->Reset();
        if (!g || g->pendingDestroy) continue;
        g->SetActive(false);
        engine().Destroy(g);
    }
    items_.clear();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (isExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker are children of the canvas, not of this object, so they would stay on
    // screen if they were not closed here.
    Hide();
}

}  // namespace smk
