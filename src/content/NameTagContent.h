#pragma once
// The name tag every car carries (hidden until another player's data reaches it): its near view
// with background, badge, name, level and platform, and its far view with name and distance.
namespace smk {
class Engine;
class GameObject;
namespace NameTagContent {
// Puts the tag's component and its two views on `tag`.
void Build(Engine& engine, GameObject* tag);
}  // namespace NameTagContent
}  // namespace smk
