#pragma once
// The stunt scoring of a driving scene: the scene's StuntManager with its sounds, the points panel
// and coin balance on the drive's HUD, and the hit points along the map's roads (bonus gates,
// breaking props and mystery boxes).
namespace smk {

class Engine;
class GameObject;
struct MapData;

// `hudCanvas` may be null (the scoring then runs without a panel).
void AddStuntScoring(Engine& engine, GameObject* hudCanvas, const MapData& map);

}  // namespace smk
