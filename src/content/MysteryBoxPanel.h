#pragma once
// The menu's mystery box: the 3D box beside the turntable with its animation, glow and burst, the
// panel that opens boxes (top bar with the coins and the way back, the open button, the prompt
// with the drawn content's icon and description), and the content table read from
// assets/MysteryBoxContents.json with a preview model and icon for each entry.
#include <string>

#include "engine/math/Vector3.h"

namespace smk {

class Engine;
class GameObject;
class Localization;
class MainMenuManager;

namespace MysteryBoxPanel {

inline constexpr float kPreviewCarScale = 0.3f;  // the drawn car is shown as a model car
inline constexpr float kCoinStackHeight = 0.45f;

// The box and where the drawn content appears, at `place` (the box's centre).
void BuildStand(Engine& e, MainMenuManager& menu, const Vector3& place, float size);
// The panel under `canvas`; its labels are filled by `words` in the player's language.
GameObject* BuildPanel(Engine& e, MainMenuManager& menu, Localization& words, GameObject* canvas);
// Fills the manager's content table from the authored table; false (with a log line) when the
// table is missing or malformed, which leaves the table empty.
bool LoadContents(Engine& e, MainMenuManager& menu);

}  // namespace MysteryBoxPanel
}  // namespace smk
