/*
 * Projects the registered world labels onto the HUD once a frame, after the ordinary updates.
 * LateUpdate drops dead references, measures the labels in front of the camera, sorts them far to
 * near and gives them pooled widgets in that order. Labels join and leave through Add and Remove,
 * and Awake gathers those enabled before the overlay existed.
 */
#include "hud/WorldLabelOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/WorldLabel.h"

namespace smk {

namespace {
constexpr float kDegToRad = 0.017453292f;

// One label's measurements for a single frame: groupDepth decides the drawing order, while
// pixelsPerMetre comes from the label's own depth.
struct Placed {
    WorldLabel* label;
    Vector3 screen;
    float groupDepth;
    float pixelsPerMetre;
};
}  // namespace

WorldLabelOverlay* WorldLabelOverlay::Instance = nullptr;

void WorldLabelOverlay::Awake() {
    Instance = this;
    // These labels may have been enabled while Instance was still null; Add ignores any that are
    // already listed.
    for (WorldLabel* l : engine().FindObjectsOfType<WorldLabel>()) Add(l);
    engine().inspector().Publish("hud.worldLabels", this, [this] { return InspectValue{static_cast<long long>(shown_)}; });
}

void WorldLabelOverlay::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void WorldLabelOverlay::Add(WorldLabel* label) {
    for (const auto& l : labels_)
        if (l.Get() == label) return;
    labels_.emplace_back(label);
}

void WorldLabelOverlay::Remove(WorldLabel* label) {
    // References whose label is gone are cleared out in the same pass.
    std::erase_if(labels_, [label](const Ref<WorldLabel>& l) { return !l || l.Get() == label; });
}

// Grows the pool up to index i. The reference holds only until the pool grows again, so use it
// before asking for another slot.
WorldLabelOverlay::Slot& WorldLabelOverlay::SlotAt(size_t i) {
    while (slots_.size() <= i) {
        Engine::BuildScope scope(engine());
        GameObject* root = engine().CreateObject("WorldLabel" + std::to_string(slots_.size()), &gameObject());
        RectTransform::Of(*root).Place({0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        auto* image = root->AddComponent<Image>();
        // The picture must not catch touches meant for the controls.
        image->raycastTarget = false;
        GameObject* textObj = engine().CreateObject("Text", root);
        RectTransform::Of(*textObj).Stretch();
        auto* text = textObj->AddComponent<Text>();
        text->alignment = TextAnchor::MiddleCenter;
        slots_.push_back({root, image, text});
    }
    return slots_[i];
}

void WorldLabelOverlay::LateUpdate() {
    Camera* cam = Camera::Main(engine());
    std::vector<Placed> placed;
    if (cam) {
        // Pixels per metre at a depth of one metre. A 1080 pixel high view with a 60 degree field
        // gives about 935, so at 10 metres a metre covers about 93 pixels.
        const float focal = static_cast<float>(cam->pixelHeight()) / (2.f * std::tan(cam->fieldOfView * 0.5f * kDegToRad));
        std::erase_if(labels_, [](const Ref<WorldLabel>& l) { return !l; });
        for (const Ref<WorldLabel>& ref : labels_) {
            WorldLabel* l = ref.Get();
            if (!l->isActiveAndEnabled()) continue;
            const Vector3 p = l->transform().position();
            const float depth = cam->WorldToCameraPoint(p).z;
            // Besides hiding what is behind the camera, this keeps depth above zero for the
            // division below, as long as the near plane is not negative.
            if (depth <= cam->nearClipPlane) continue;
            const GameObject* g = l->group ? l->group.Get() : &l->gameObject();
            placed.push_back({l, cam->WorldToScreenPoint(p), cam->WorldToCameraPoint(g->transform().position()).z,
                              focal / depth});
        }
    }
    // Parts of one group take their depth from the same object, so they compare equal and order
    // decides. The stable sort keeps full ties in list order, so they do not swap from frame to
    // frame.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.groupDepth != b.groupDepth) return a.groupDepth > b.groupDepth;
        return a.label->order < b.label->order;
    });
    size_t used = 0;
    for (const Placed& p : placed) {
        const Vector3 scale = p.label->transform().lossyScale();
        const Vector2 px{p.label->size.x * scale.x * p.pixelsPerMetre, p.label->size.y * scale.y * p.pixelsPerMetre};
        // A label 0.3 metres high in the view above falls under 2 pixels beyond about 140 metres.
        // It is skipped before a slot is taken, so the used slots stay contiguous.
        if (px.y < kMinPixels) continue;
        Slot& s = SlotAt(used++);
        s.root->SetActive(true);
        // A text box is sized from the height alone: 28 pixels gives a box 1120 wide and about 36
        // high, with the line centred on the point. size.x matters only for pictures.
        RectTransform::Of(*s.root).Place({0, 0}, {0.5f, 0.5f}, {p.screen.x, p.screen.y},
                                         p.label->sprite ? px : Vector2{px.y * 40.f, px.y * 1.3f});
        const bool picture = p.label->sprite != nullptr;
        // The slot may have held the other kind of label last frame, so both widgets are set each
        // time.
        s.image->SetEnabled(picture);
        s.image->sprite = p.label->sprite;
        s.image->color = p.label->color;
        s.text->SetEnabled(!picture);
        s.text->text = picture ? std::string() : p.label->text;
        s.text->fontSize = std::max(1, static_cast<int>(std::lround(px.y)));
        s.text->color = p.label->color;
    }
    // Slots left from a busier frame are hidden, not destroyed; with no camera that is the whole
    // pool.
    for (size_t i = used; i < slots_.size(); ++i)
        if (GameObject* r = slots_[i].root.Get()) r->SetActive(false);
    shown_ = static_cast<int>(used);
}

}  // namespace smk
