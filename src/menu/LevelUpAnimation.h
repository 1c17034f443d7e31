#pragma once
// The level-up sequence of the menu, run as a routine of the menu manager: the rewards are given
// first, then the level-up panel opens, its bar fills over five seconds and, unless the player
// skipped it, the main panel's level bar runs down from full to the progress inside the new level.
#include "engine/core/Routine.h"

namespace smk {

class MainMenuManager;

namespace LevelUpAnimation {

inline constexpr double kPanelDelaySeconds = 0.5;
// Fill per second of the level-up panel's bar (5 s to full) and of the main bar's run-down.
inline constexpr float kPanelFillSpeed = 0.2f;
inline constexpr float kMainBarDrainSpeed = 0.6f;

// Started by the menu manager as its own routine, so it ends with the manager.
Routine Play(MainMenuManager& menu);

}  // namespace LevelUpAnimation
}  // namespace smk
