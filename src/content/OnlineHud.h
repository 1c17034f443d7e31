#pragma once
// The driving scene's room parts: the overlay that draws name tags and emoji, the chat (its
// button with the unread badge, its panel of lines, its input), the emoji button and panel, and
// the notice for a connection that drops mid-drive.
namespace smk {
class Engine;
class GameObject;
class Image;
inline constexpr int kChatViewId = 11;
inline constexpr int kEmojiViewId = 12;
// `canvas` is the drive's HUD; the room's panels draw above it and darken with `fade`.
void AddOnlineHud(Engine& engine, GameObject* canvas, Image* fade);
}  // namespace smk
