#pragma once
// The map's challenges beside the stunt scoring: speed traps with their signs on the ring
// highway's straights, the ramps' bursts, the pool of collision sparks, the bonus message on the
// HUD and the scene's horn and speed-camera sounds.
namespace smk {

class Engine;
class GameObject;
class GameplaySceneManager;
struct MapData;

void AddWorldChallenges(Engine& e, GameplaySceneManager& scene, GameObject* hudCanvas, const MapData& map);

}  // namespace smk
