/*
 * Pure functions that PlayerNickname calls with the camera distance and the badge index; they hold
 * no state.
 */
#include "multiplayer/NameTagRules.h"

#include <algorithm>

#include "engine/math/NumberFormat.h"
#include "engine/math/Rounding.h"

namespace smk::NameTagRules {

// Up to 20 m the scale stays 1; 60 m gives 3, and 2000 m reaches the cap of 100.
float ScaleAt(float distance) { return std::clamp(distance * kScalePerMetre, kMinScale, kMaxScale); }

bool ShowsNearView(float distance) { return distance < kFarDistance; }

std::string DistanceText(float distance) {
    return FormatN0(static_cast<long long>(RoundToInt64HalfEven(static_cast<double>(distance)))) + "m";
}

Color TintFor(int badgeIndex) { return badgeIndex == kGoldBadge ? kGold : Color::white; }

}  // namespace smk::NameTagRules
