#pragma once
// What a race looks like on the map: the start gate over its trigger (two posts, a chequered
// banner and a glowing pad on the road), the painted grid slots, and the chequered start line.
namespace smk {

class Engine;
class GameObject;
struct Vector3;

namespace RaceArt {

// Under `gate` (centred on the trigger, `height` tall): posts either side of a road `width` wide,
// the banner across their tops and the pad on the road, `depth` long.
void StartGate(Engine& e, GameObject* gate, float width, float height, float depth);
// Under `slot` (at the road, facing the way the race starts): the slot's painted bracket.
void SlotMarking(Engine& e, GameObject* slot);
// A chequered band across the road at `at`, facing `yawDegrees`.
void StartLine(Engine& e, GameObject* parent, const Vector3& at, float yawDegrees, float width);

}  // namespace RaceArt
}  // namespace smk
