#pragma once
// A typed bonus or break on a map object. The player's car reports touching it to the scene's
// StuntManager (through its StuntPointManager); a scene event may fire it too (AddPointsVoid).
#include "engine/core/Component.h"

namespace smk {

class HitPoint : public Component {
public:
    enum class HitPointType : int { reset = 0, add = 1, addInstant = 2, MisteryBox = 3 };
    static constexpr int kDefaultAddPoints = 500;

    HitPointType Type = HitPointType::add;
    int AddPoints = kDefaultAddPoints;
    // A collectible (a mystery box on the road) is taken by the first touch and leaves the map;
    // bonus gates and breaking props stay for the next pass.
    bool DisappearOnHit = false;

    // Gives this hit point's bonus or break to the scene's scoring.
    void AddPointsVoid();
    // Called by the car that touched it, after the scoring has taken the hit.
    void Consume();
};

}  // namespace smk
