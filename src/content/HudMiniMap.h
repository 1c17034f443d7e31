#pragma once
// The mini-map: the map camera on its pivot over the player's car, the markers, the pool of
// opponent markers, and its frame in the HUD's top-left corner with the painted map inside.
namespace smk {

class Engine;
class GameObject;
class GameplaySceneManager;
struct MapData;

void BuildMiniMap(Engine& e, GameplaySceneManager& m, GameObject* hud, const MapData& map);

}  // namespace smk
