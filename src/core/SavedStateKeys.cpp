/*
 * Joins names and suffixes into saved-state keys and builds the ownership tests on them: a missing
 * key reads as 0, hence not owned, and a set catalogue flag answers before the store is read.
 */
#include "core/SavedStateKeys.h"

namespace smk::SavedStateKeys {

std::string CarKey(std::string_view carName, std::string_view suffix) {
    std::string key;
    key.reserve(carName.size() + suffix.size());
    key.append(carName).append(suffix);
    return key;
}

std::string DriverKey(std::string_view driverName) { return CarKey(driverName, kUnlockedSuffix); }

std::string PropertyKey(std::string_view realEstateId) { return std::string(realEstateId); }

bool IsIntLiverySuffix(std::string_view suffix) {
    return suffix == kOpaqueLevelSuffix || suffix == kFlakeLevelSuffix;
}

// Whole-number division: minutes 0 to 9 give 0 and minute 59 gives 5. Nothing wraps or clamps
// here, so minute 60 gives 6.
int WeatherIndexForMinute(int weatherMinute) { return weatherMinute / kWeatherMinutesPerWeather; }

bool IsCarOwned(const ISavedStore& store, std::string_view carName, bool catalogueUnlocked) {
    if (catalogueUnlocked) return true;
    return store.GetInt(CarKey(carName, kUnlockedSuffix), kUnlockedDefault) == kOwnedValue;
}

bool IsDriverOwned(const ISavedStore& store, std::string_view driverName, bool catalogueUnlocked) {
    if (catalogueUnlocked) return true;
    return store.GetInt(DriverKey(driverName), kUnlockedDefault) == kOwnedValue;
}

}  // namespace smk::SavedStateKeys
