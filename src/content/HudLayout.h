#pragma once
// Small builders the HUD's files share: a node with a rect, a label, an image.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace smk {

class Engine;
class GameObject;
class Image;
class Texture;

namespace hud_layout {

// Safe margins of a phone held sideways (a notch on either side, rounded corners), in canvas units.
constexpr float kSideInset = 64.0f;
constexpr float kBottomInset = 36.0f;
constexpr float kTopInset = 28.0f;

GameObject* Node(Engine& e, const std::string& name, GameObject* parent);
Text* Label(Engine& e, const std::string& name, GameObject* parent, int size, TextAnchor anchor);
Image* Picture(Engine& e, const std::string& name, GameObject* parent, std::shared_ptr<Texture> sprite,
               const Color& color = Color::white);

}  // namespace hud_layout
}  // namespace smk
