#pragma once
// What the starting grid does to a car: freezes it where it stands, and turns a copy of a player's
// car template into an opponent.
namespace smk {

class CarController;
class Engine;
class GameObject;

namespace RaceGrid {

// Stops the car dead: wheels and body still, the body's contacts dropped (made kinematic and back).
void Freeze(CarController& car);
// Takes off an opponent what only the player's car does: its handling set-up for the whole scene
// (the shared grip table and the HUD's handling icon), its near-miss bonuses, its respawn of the
// player's car when it falls off the map.
void MakeOpponent(Engine& engine, GameObject& car);

}  // namespace RaceGrid
}  // namespace smk
