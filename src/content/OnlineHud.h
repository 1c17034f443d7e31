#pragma once
// The driving scene's room parts: the overlay that draws name tags and emoji, the chat (its
// button with the unread badge, its panel of lines, its input), the emoji button and panel, and
// the notice for a connection that drops mid-drive.
namespace smk {
class Engine;
class GameObject;
class GameplaySceneManager;
inline constexpr int kChatViewId = 11;
inline constexpr int kEmojiViewId = 12;
void AddOnlineHud(Engine& engine, GameplaySceneManager& manager, GameObject* canvas);
}  // namespace smk
