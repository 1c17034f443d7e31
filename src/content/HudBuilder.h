#pragma once
// The driving HUD for phones held sideways, also played with the mouse: steering under the left
// thumb, pedals, nitro and handbrake under the right, the dashboard between them, the mini-map in
// the top-left corner, all kept inside the screen's safe margins.
namespace smk {

class Engine;
class GameObject;
class GameplaySceneManager;
struct MapData;

void BuildDrivingHud(Engine& e, GameplaySceneManager& m, GameObject* canvas, const MapData& map);
// After the stunt scoring's panel is built: the "×" before the chain's multiplier.
void AddMultiplierSign(Engine& e);

}  // namespace smk
