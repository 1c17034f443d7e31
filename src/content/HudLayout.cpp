/*
 * Creates the HUD's nodes, labels and pictures, each starting as an engine object with a
 * RectTransform; labels and pictures have raycasts off so that touches pass through them, and a
 * control meant to be pressed therefore puts its own Image on a bare node.
 */
#include "content/HudLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace smk::hud_layout {

GameObject* Node(Engine& e, const std::string& name, GameObject* parent) {
    GameObject* g = e.CreateObject(name, parent);
    g->AddComponent<RectTransform>();
    return g;
}

Text* Label(Engine& e, const std::string& name, GameObject* parent, int size, TextAnchor anchor) {
    auto* t = Node(e, name, parent)->AddComponent<Text>();
    t->fontSize = size;
    t->alignment = anchor;
    t->raycastTarget = false;
    return t;
}

Image* Picture(Engine& e, const std::string& name, GameObject* parent, std::shared_ptr<Texture> sprite, const Color& color) {
    auto* img = Node(e, name, parent)->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = false;
    return img;
}

}  // namespace smk::hud_layout
