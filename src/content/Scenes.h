#pragma once
// Registers every scene of the game with the engine, by name and build index.
namespace smk {

class Engine;

namespace scenes {
constexpr const char* kDemo = "Demo";
// The engine demo circuit; not part of the game's own flow.
constexpr int kDemoIndex = 9;
}  // namespace scenes

void RegisterScenes(Engine& engine);

}  // namespace smk
