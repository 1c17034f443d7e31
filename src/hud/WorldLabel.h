#pragma once
// A flat label that stands in the world: a line of text or a picture, facing the screen, of a
// size in metres (its object's scale grows it). Name tags and emoji are made of them; the HUD's
// WorldLabelOverlay draws every active one where the main camera sees it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace smk {

class Texture;

class WorldLabel : public Component {
public:
    // Text when `sprite` is null.
    std::string text;
    std::shared_ptr<Texture> sprite;
    Color color = Color::white;
    // Metres at scale 1: the text's height, or the picture's width and height.
    Vector2 size{1.0f, 0.3f};
    // Labels of one group (a name tag) are drawn back to front by the group's distance, then by
    // this order (a background before its text).
    Ref<GameObject> group;
    int order = 0;

    // Shown labels are known to the scene's overlay.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace smk
