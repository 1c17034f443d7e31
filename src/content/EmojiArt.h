#pragma once
// The emoji players throw, painted in code, and their templates "Emoji/" + name: a picture that
// stands in the world where it was thrown and goes after a few seconds.
#include <memory>
#include <string>
#include <vector>

namespace smk {
class Engine;
class Texture;
namespace EmojiArt {
inline constexpr double kLifetimeSeconds = 8.0;
inline constexpr float kSizeMetres = 1.3f;
// The names of the emoji, in the order of their buttons.
const std::vector<std::string>& Names();
std::shared_ptr<Texture> Picture(const std::string& name);
// Registers "Emoji/" + name for every emoji.
void Register(Engine& engine);
}  // namespace EmojiArt
}  // namespace smk
