#pragma once
// A bonus the map or the car gave the running chain: what earned it, its points, and the speed it
// was earned at (a speed trap's sign and the HUD message show it).
namespace smk {

enum class StuntBonusKind : int { NearMiss = 0, SpeedTrap = 1, Police = 2, Race = 3 };

struct StuntBonus {
    StuntBonusKind kind = StuntBonusKind::NearMiss;
    int points = 0;
    float speedKmh = 0.0f;
};

}  // namespace smk
