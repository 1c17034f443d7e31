#pragma once
// The name tag's rules as plain arithmetic: how big it stands at a distance from the camera,
// which of its two views shows, what its distance reads and the tint of the top badge.
#include <string>

#include "engine/math/Color.h"

namespace smk::NameTagRules {

inline constexpr float kScalePerMetre = 0.05f;
inline constexpr float kMinScale = 1.0f;
inline constexpr float kMaxScale = 100.0f;
// From this distance on the tag shrinks to the name and the distance.
inline constexpr float kFarDistance = 30.0f;
// The badge this game sends for every player: the top one, drawn in gold.
inline constexpr int kGoldBadge = 2;
inline constexpr Color kGold{1.0f, 0.85f, 0.0f, 1.0f};

float ScaleAt(float distance);
bool ShowsNearView(float distance);
// The distance rounded to whole metres with thousands separators, then "m".
std::string DistanceText(float distance);
Color TintFor(int badgeIndex);

}  // namespace smk::NameTagRules
