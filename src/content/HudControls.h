#pragma once
// The HUD's dashboard (rev and speed dials, gear, nitro bar) and its on-screen controls (steering
// buttons, wheel and stick under the left thumb; pedals, nitro and handbrake under the right).
namespace smk {

class Engine;
class GameObject;

// Returns the dashboard's root, so the grip switch can be put on it.
GameObject* BuildDashboard(Engine& e, GameObject* hud);
void BuildTouchControls(Engine& e, GameObject* hud);

}  // namespace smk
