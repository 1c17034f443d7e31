#pragma once
// The police car's dressing on top of its white body: black doors and bonnet, and the roof's
// light bar with its red and blue lenses and lights, flashed by SirenLights.
#include "engine/math/Vector3.h"

namespace smk {

class Engine;
class GameObject;

namespace TrafficLightBar {

// Black panels on the doors and the bonnet of the body already under `visual`.
void AddLivery(Engine& engine, GameObject* visual);
// The light bar on the roof above the driver's seat; returns its pivot (shown while chasing).
GameObject* AddLightBar(Engine& engine, GameObject* visual, const Vector3& seat);

}  // namespace TrafficLightBar
}  // namespace smk
