#pragma once
// Every key of the saved state, with its default, in one place. Components name keys through these
// constants and helpers, never through their own string literals, so a typo cannot silently start a new key.
// Per-car keys are the car's CarName exactly as the catalogue spells it followed by a suffix; driver keys
// are the DriverName followed by "_Unlocked"; a property's key is its realEstateID as it is.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/store/ISavedStore.h"

namespace smk::SavedStateKeys {

// ---- profile and currency ----
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kPlayerLevelPoints = "PlayerLevelPoints";
inline constexpr std::string_view kPlayerLevel = "PlayerLevel";
inline constexpr std::string_view kMisteryBox = "MisteryBox";
inline constexpr std::string_view kPlayerName = "PlayerName";
inline constexpr std::string_view kPlayerBackground = "PlayerBackground";

// "Coins" has two reading sites with their own defaults: the menu starts a new player on its
// StartingPlayerCoins, the stunt scoring banks onto 0.
inline constexpr int kStartingPlayerCoins = 10000;
inline constexpr int kCoinsDefaultInMenu = kStartingPlayerCoins;
inline constexpr int kCoinsDefaultInStunts = 0;
inline constexpr float kPlayerLevelPointsDefault = 0.0f;
// "PlayerLevel": the menu's level-up test starts from 0, the room message sends 1.
inline constexpr int kPlayerLevelDefaultInMenu = 0;
inline constexpr int kPlayerLevelDefaultInRoom = 1;
inline constexpr int kMisteryBoxDefault = 0;
inline constexpr int kPlayerBackgroundDefault = 0;
// A missing or empty "PlayerName" becomes this prefix followed by a whole number from 0 to this maximum.
inline constexpr std::string_view kGeneratedPlayerNamePrefix = "Drifter";
inline constexpr int kGeneratedPlayerNameMaxNumber = 999;

// ---- unlocks and selections ----
inline constexpr std::string_view kCarName = "CarName";
inline constexpr std::string_view kDriverName = "DriverName";
inline constexpr std::string_view kUnlockedSuffix = "_Unlocked";
inline constexpr std::string_view kGripSuffix = "_Grip";

inline constexpr int kUnlockedDefault = 0;
// Only exactly this stored value means owned; any other value means not owned.
inline constexpr int kOwnedValue = 1;
inline constexpr int kGripModeGrip = 1;
inline constexpr int kGripModeDrift = 2;
inline constexpr int kGripDefault = kGripModeDrift;
inline constexpr int kPropertyDefault = 0;
inline constexpr int kPropertyBoughtValue = 1;

// ---- per-car appearance ----
inline constexpr std::string_view kDirtySuffix = "_Dirty";
inline constexpr float kDirtyDefault = 0.0f;

inline constexpr std::string_view kBodyRSuffix = "_BodyR";
inline constexpr std::string_view kBodyGSuffix = "_BodyG";
inline constexpr std::string_view kBodyBSuffix = "_BodyB";
inline constexpr std::string_view kSpecularRSuffix = "_SpecularR";
inline constexpr std::string_view kSpecularGSuffix = "_SpecularG";
inline constexpr std::string_view kSpecularBSuffix = "_SpecularB";
inline constexpr std::string_view kRefRSuffix = "_refR";
inline constexpr std::string_view kRefGSuffix = "_refG";
inline constexpr std::string_view kRefBSuffix = "_refB";
inline constexpr std::string_view kOpaqueLevelSuffix = "_opaqueLevel";
inline constexpr std::string_view kMetallicGlossyReflectionSuffix = "_metallicGlossyReflection";
inline constexpr std::string_view kFlakeLevelSuffix = "_FlakeLevel";
inline constexpr std::string_view kRimRSuffix = "_rimR";
inline constexpr std::string_view kRimGSuffix = "_rimG";
inline constexpr std::string_view kRimBSuffix = "_rimB";
inline constexpr std::string_view kGlassRSuffix = "_glassR";
inline constexpr std::string_view kGlassGSuffix = "_glassG";
inline constexpr std::string_view kGlassBSuffix = "_glassB";
inline constexpr std::string_view kGlassASuffix = "_glassA";
inline constexpr std::string_view kSmokeRSuffix = "_smokeR";
inline constexpr std::string_view kSmokeGSuffix = "_smokeG";
inline constexpr std::string_view kSmokeBSuffix = "_smokeB";
inline constexpr std::string_view kNosRSuffix = "_nosR";
inline constexpr std::string_view kNosGSuffix = "_nosG";
inline constexpr std::string_view kNosBSuffix = "_nosB";
inline constexpr std::string_view kNeonRSuffix = "_neonR";
inline constexpr std::string_view kNeonGSuffix = "_neonG";
inline constexpr std::string_view kNeonBSuffix = "_neonB";

inline constexpr std::size_t kLiverySuffixCount = 28;
// The livery keys, in the order a saved livery writes them. All are floats except the two int suffixes
// "_opaqueLevel" and "_FlakeLevel" (see IsIntLiverySuffix).
inline constexpr std::array<std::string_view, kLiverySuffixCount> kLiverySuffixes = {
    kBodyRSuffix,  kBodyGSuffix,  kBodyBSuffix,  kSpecularRSuffix, kSpecularGSuffix,
    kSpecularBSuffix, kRefRSuffix, kRefGSuffix, kRefBSuffix, kOpaqueLevelSuffix,
    kMetallicGlossyReflectionSuffix, kFlakeLevelSuffix, kRimRSuffix, kRimGSuffix, kRimBSuffix,
    kGlassRSuffix, kGlassGSuffix, kGlassBSuffix, kGlassASuffix, kSmokeRSuffix,
    kSmokeGSuffix, kSmokeBSuffix, kNosRSuffix, kNosGSuffix, kNosBSuffix,
    kNeonRSuffix,  kNeonGSuffix,  kNeonBSuffix};

// ---- settings ----
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kVertexLight = "VertexLight";
inline constexpr std::string_view kLightShadow = "LightShadow";
inline constexpr std::string_view kTextureQuality = "TextureQuality";
inline constexpr std::string_view kResolution = "Resolution";
inline constexpr std::string_view kStandaloneResolution = "StandaloneResolution";
inline constexpr std::string_view kStandalonePostProcess = "StandalonePostProcess";
inline constexpr std::string_view kMobileInput = "MobileInput";
inline constexpr std::string_view kAllertSound = "AllertSound";

inline constexpr float kMusicVolumeDefault = 1.0f;
// Music plays when the stored volume is at least this much.
inline constexpr float kMusicOnThreshold = 1.0f;
// -1: no language chosen yet; the first start picks one from the system language and stores it.
inline constexpr int kLanguageNotChosen = -1;
inline constexpr int kLanguageDefault = kLanguageNotChosen;
inline constexpr int kGraphicsSettingDefault = 0;
inline constexpr int kMobileInputDefault = 0;
inline constexpr int kAllertSoundDefault = 0;

// ---- prompts and timers ----
inline constexpr std::string_view kReviewIsDone = "ReviewIsDone";
inline constexpr std::string_view kInstagramIsDone = "InstagramIsDone";
inline constexpr std::string_view kElapsedTimeForReview = "ElapsedTimeForReview";
inline constexpr std::string_view kWeatherTime = "WeatherTime";
inline constexpr std::string_view kWeather = "Weather";

inline constexpr int kPromptDoneDefault = 0;
inline constexpr int kElapsedTimeForReviewDefault = 0;
inline constexpr int kWeatherTimeDefault = 0;
inline constexpr int kWeatherDefault = 0;
inline constexpr int kWeatherCycleMinutes = 60;
inline constexpr int kWeatherMinutesPerWeather = 10;

// ---- scene flow and multiplayer ----
inline constexpr std::string_view kLastSceneOpened = "LastSceneOpened";
inline constexpr std::string_view kInternetConnectionActive = "InternetConnectionActive";

inline constexpr std::string_view kLastSceneOpenedDefault = "MenuTOLM";
inline constexpr bool kInternetConnectionActiveDefault = false;

// ---- composed keys ----
// carName + suffix, with nothing in between beyond the suffix's own underscore ("MyCar" + "_BodyR").
std::string CarKey(std::string_view carName, std::string_view suffix);
// driverName + "_Unlocked", the only per-driver key.
std::string DriverKey(std::string_view driverName);
// A property's realEstateID is the whole key, unvalidated; an empty id is an ordinary key.
std::string PropertyKey(std::string_view realEstateId);
bool IsIntLiverySuffix(std::string_view suffix);
// The weather index stored beside the minute, so no reader divides itself.
int WeatherIndexForMinute(int weatherMinute);

// ---- owned test ----
// Owned when the catalogue entry's Unlocked flag is set, or else the stored "_Unlocked" is exactly 1.
bool IsCarOwned(const ISavedStore& store, std::string_view carName, bool catalogueUnlocked);
bool IsDriverOwned(const ISavedStore& store, std::string_view driverName, bool catalogueUnlocked);

}  // namespace smk::SavedStateKeys
