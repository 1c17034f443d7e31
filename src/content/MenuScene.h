#pragma once
// The menu scene "MenuTOLM": the car stand with the selected car, the gliding menu camera and
// every menu panel, run by MainMenuManager. Panels whose own screens come later show a short
// placeholder with a way back.
namespace smk {

class Engine;

namespace MenuScene {
inline constexpr const char* kName = "MenuTOLM";
inline constexpr int kBuildIndex = 1;
}  // namespace MenuScene

// Registers the menu scene under its name and build index.
void RegisterMenuScene(Engine& engine);
// Builds the menu scene into the engine (what loading it runs).
void BuildMenuScene(Engine& engine);

}  // namespace smk
