#pragma once
// Registers every scene of the game with the engine, by name and build index.
namespace smk {

class Engine;

namespace scenes {
constexpr const char* kDemo = "Demo";
constexpr int kDemoIndex = 0;
}  // namespace scenes

void RegisterScenes(Engine& engine);

}  // namespace smk
