#pragma once
// The menu's Cars panel: the car on the stand with its name, the arrows that step through the
// catalogue, the price with its discount and the buy button, the level a car needs, the handling
// toggle of an owned car, the list of every car as tiles, the coins-short warning, and the way
// into the orbit view. Built into the menu scene around the car shop component.
#include <functional>
#include <string>

namespace smk {

class Camera;
class CarSelectionMenu;
class CarViewOrbit;
class Engine;
class GameObject;
class Localization;
class MainMenuManager;
class MenuCarStand;
class Text;

struct CarShopParts {
    Engine& e;
    MainMenuManager* menu;
    Localization* words;
    CarViewOrbit* orbit;
    MenuCarStand* stand;
    Camera* camera;
};

// Adds the shop to the menu manager's object and its widgets under `panel` (the car selection
// panel); returns the shop. The orbit view's own screen is built by the menu scene.
CarSelectionMenu* BuildCarShop(const CarShopParts& parts, GameObject* panel);

}  // namespace smk
