#pragma once
// A car's saved livery: 28 keys, each the car's name followed by a channel's suffix, written all
// at once and in one order. A key that is absent reads as the same channel of the car's stock
// livery, so a car whose livery was never saved shows its stock paint.
#include <array>
#include <string>
#include <string_view>

#include "appearance/CarBodyColor.h"

namespace smk {

class ISavedStore;

namespace CarLiveryKeys {

inline constexpr size_t kKeyCount = 28;  // SavedStateKeys::kLiverySuffixCount

// The suffixes in the order they are written.
const std::array<std::string_view, kKeyCount>& Suffixes();

// Every channel read with the stock channel as its default; every colour but the glass comes
// back with A = 1, the glass keeps its stored alpha.
CarBodyColor Load(const ISavedStore& store, const std::string& carName, const CarBodyColor& stock);
// Writes all 28 keys from `livery`, in the order of `Suffixes()`. False when a write failed.
bool Save(ISavedStore& store, const std::string& carName, const CarBodyColor& livery);

}  // namespace CarLiveryKeys
}  // namespace smk
