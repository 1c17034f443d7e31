#pragma once
// The menu's Customize panel: the livery editor's sliders in groups (body, specular, reflection,
// the finish's coat, metallic and flakes; rims, glass, tyre smoke, boost flame and neon), each
// group with its swatch, the coin balance, random paint with its undo swatch and arrow, save and
// back. The editor itself sits on the menu manager's object beside the car shop.
namespace smk {

class CarSelectionMenu;
class CarLiverySelection;
class Engine;
class GameObject;
class Localization;
class MainMenuManager;

struct LiveryPanelParts {
    Engine& e;
    MainMenuManager* menu;
    Localization* words;
    CarSelectionMenu* shop;
};

// Builds the panel under `canvas` (hidden) with its editor; returns the panel.
GameObject* BuildLiveryPanel(const LiveryPanelParts& parts, GameObject* canvas);

}  // namespace smk
