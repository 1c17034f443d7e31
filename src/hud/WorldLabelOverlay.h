#pragma once
// Draws the world's labels (name tags, emoji) on the HUD: each active WorldLabel is put where the
// main camera sees it, at the size its metres have at that distance, farther ones first. Labels
// behind the camera are not drawn. The widgets are pooled: one per label shown, reused each frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Image;
class Text;
class WorldLabel;

class WorldLabelOverlay : public Component {
public:
    static WorldLabelOverlay* Instance;
    static constexpr float kMinPixels = 2.0f;

    // How many labels the last frame drew.
    int shown() const { return shown_; }

    // Labels report themselves as they are shown and hidden.
    void Add(WorldLabel* label);
    void Remove(WorldLabel* label);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Slot {
        Ref<GameObject> root;
        Ref<Image> image;
        Ref<Text> text;
    };
    Slot& SlotAt(size_t i);

    std::vector<Slot> slots_;
    std::vector<Ref<WorldLabel>> labels_;
    int shown_ = 0;
};

}  // namespace smk
