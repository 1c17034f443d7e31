// The key catalogue of the saved state: every key spelled as the game stores it, composed keys, the
// defaults of each reading site, the owned test and a delete-all that brings every default back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/SavedStateKeys.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace K = SavedStateKeys;

// Pins down the constants and helpers of SavedStateKeys: first the spelling and composition of
// keys without any store, then the ownership rule and the defaults against a fresh in-memory
// SQLite store for each test. WriteAPlayedProfile fills that store and ExpectFreshInstall states
// what an empty one must answer, and the delete-all test runs one after the other. The getters
// return the caller's default when a key is absent, so many checks pair a key with its default
// constant.
class SavedStateKeysTest : public ::testing::Test {
protected:
    void SetUp() override { log_.ClearSinks(); }
    // Declared before store_, which is constructed with it. SetUp clears its sinks, so the log
    // prints nothing during a test, though only after the store has been opened.
    Log log_;
    SqliteSavedStore store_{":memory:", log_};
};

TEST(SavedStateKeyNamesTest, LiteralKeysAreSpelledAsStored) {
    // The spellings are written out again here on purpose of comparison: a renamed constant value
    // would make the game look under a new key and no longer find what players have already saved.
    const std::pair<std::string_view, std::string_view> keys[] = {
        {K::kCoins, "Coins"},
        {K::kPlayerLevelPoints, "PlayerLevelPoints"},
        {K::kPlayerLevel, "PlayerLevel"},
        {K::kMisteryBox, "MisteryBox"},
        {K::kPlayerName, "PlayerName"},
        {K::kPlayerBackground, "PlayerBackground"},
        {K::kCarName, "CarName"},
        {K::kDriverName, "DriverName"},
        {K::kMusicVolume, "MusicVolume"},
        {K::kLanguage, "Language"},
        {K::kVertexLight, "VertexLight"},
        {K::kLightShadow, "LightShadow"},
        {K::kTextureQuality, "TextureQuality"},
        {K::kResolution, "Resolution"},
        {K::kStandaloneResolution, "StandaloneResolution"},
        {K::kStandalonePostProcess, "StandalonePostProcess"},
        {K::kMobileInput, "MobileInput"},
        {K::kAllertSound, "AllertSound"},
        {K::kReviewIsDone, "ReviewIsDone"},
        {K::kInstagramIsDone, "InstagramIsDone"},
        {K::kElapsedTimeForReview, "ElapsedTimeForReview"},
        {K::kWeatherTime, "WeatherTime"},
        {K::kWeather, "Weather"},
        {K::kLastSceneOpened, "LastSceneOpened"},
        {K::kInternetConnectionActive, "InternetConnectionActive"},
        {K::kUnlockedSuffix, "_Unlocked"},
        {K::kGripSuffix, "_Grip"},
        {K::kDirtySuffix, "_Dirty"},
    };
    // Catches two constants that share one spelling, which would make two settings overwrite each
    // other.
    std::set<std::string_view> distinct;
    for (const auto& [constant, spelled] : keys) {
        EXPECT_EQ(constant, spelled);
        distinct.insert(constant);
    }
    EXPECT_EQ(distinct.size(), std::size(keys));
}

TEST(SavedStateKeyNamesTest, LiverySuffixesInTheirWrittenOrder) {
    const std::string_view written[] = {
        "_BodyR", "_BodyG", "_BodyB", "_SpecularR", "_SpecularG", "_SpecularB", "_refR", "_refG", "_refB",
        "_opaqueLevel", "_metallicGlossyReflection", "_FlakeLevel", "_rimR", "_rimG", "_rimB", "_glassR",
        "_glassG", "_glassB", "_glassA", "_smokeR", "_smokeG", "_smokeB", "_nosR", "_nosG", "_nosB",
        "_neonR", "_neonG", "_neonB"};
    // Has to stop the test on a mismatch, because the loop below indexes both arrays with the same
    // i.
    ASSERT_EQ(K::kLiverySuffixes.size(), std::size(written));
    for (std::size_t i = 0; i < std::size(written); ++i) EXPECT_EQ(K::kLiverySuffixes[i], written[i]) << i;
    int intSuffixes = 0;
    for (std::string_view suffix : K::kLiverySuffixes) intSuffixes += K::IsIntLiverySuffix(suffix) ? 1 : 0;
    // With exactly two int suffixes counted, the two named below are the whole set, and every
    // other livery value is a float.
    EXPECT_EQ(intSuffixes, 2);
    EXPECT_TRUE(K::IsIntLiverySuffix("_opaqueLevel"));
    EXPECT_TRUE(K::IsIntLiverySuffix("_FlakeLevel"));
    EXPECT_FALSE(K::IsIntLiverySuffix("_metallicGlossyReflection"));
}

TEST(SavedStateKeyNamesTest, ComposedKeysJoinNameAndSuffixExactly) {
    // Joining adds no separator and changes nothing: spaces stay, and an empty car name leaves the
    // bare suffix. Drivers get the _Unlocked suffix, while a property's key is its name alone.
    const std::pair<std::string, std::string> keys[] = {
        {K::CarKey("MyCar", K::kBodyRSuffix), "MyCar_BodyR"},
        {K::CarKey("MyCar", K::kUnlockedSuffix), "MyCar_Unlocked"},
        {K::CarKey("Street Racer", K::kGripSuffix), "Street Racer_Grip"},
        {K::CarKey("MyCar", K::kDirtySuffix), "MyCar_Dirty"},
        {K::CarKey("", K::kDirtySuffix), "_Dirty"},
        {K::DriverKey("Kenji"), "Kenji_Unlocked"},
        {K::PropertyKey("Villa_03"), "Villa_03"},
        {K::PropertyKey(""), ""},
    };
    for (const auto& [composed, expected] : keys) EXPECT_EQ(composed, expected);
}

TEST(SavedStateKeyNamesTest, WeatherIndexIsTheMinuteDividedByTen) {
    // The division drops the remainder, so 9 gives 0, 35 gives 3 and 59 gives 5. The last minute
    // of the cycle must still land on index 5.
    const std::pair<int, int> minutes[] = {{0, 0}, {9, 0}, {10, 1}, {35, 3}, {59, 5}};
    for (const auto& [minute, weather] : minutes) EXPECT_EQ(K::WeatherIndexForMinute(minute), weather) << minute;
    EXPECT_EQ(K::WeatherIndexForMinute(K::kWeatherCycleMinutes - 1), 5);
}

// ---- the owned test ----

struct OwnedCase {
    // Also becomes the name of the generated test, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    bool catalogueUnlocked;
    bool stored;
    // Written only when stored is true; otherwise the key stays absent and this value is not used.
    int storedValue;
    bool owned;
};

// Owned means the catalogue flag is set or the stored int is exactly 1. Other non-zero values such
// as 2 and -1 do not count, and a set flag wins whatever is stored.
const OwnedCase kOwnedCases[] = {
    {"CatalogueFlagAlone", true, false, 0, true},
    {"NothingAtAll", false, false, 0, false},
    {"StoredOne", false, true, 1, true},
    {"StoredTwoIsNotOwned", false, true, 2, false},
    {"StoredZero", false, true, 0, false},
    {"StoredMinusOne", false, true, -1, false},
    {"CatalogueFlagWinsOverStoredTwo", true, true, 2, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OwnedCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const OwnedCase& c, std::ostream* out) { *out << c.name; }

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class OwnedTest : public SavedStateKeysTest, public ::testing::WithParamInterface<OwnedCase> {};

TEST_P(OwnedTest, CarsAndDriversAreOwnedByFlagOrStoredOne) {
    const OwnedCase& c = GetParam();
    if (c.stored) {
        // Car and driver get the same stored value, so one table covers both ownership checks.
        ASSERT_TRUE(store_.SetInt(K::CarKey("MyCar", K::kUnlockedSuffix), c.storedValue));
        ASSERT_TRUE(store_.SetInt(K::DriverKey("Kenji"), c.storedValue));
    }
    EXPECT_EQ(K::IsCarOwned(store_, "MyCar", c.catalogueUnlocked), c.owned);
    EXPECT_EQ(K::IsDriverOwned(store_, "Kenji", c.catalogueUnlocked), c.owned);
    // Ownership belongs to the exact name.
    EXPECT_EQ(K::IsCarOwned(store_, "mycar", false), false);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnedTest, ::testing::ValuesIn(kOwnedCases),
                         [](const ::testing::TestParamInfo<OwnedCase>& info) { return info.param.name; });

TEST_F(SavedStateKeysTest, UnlockedStoredAsAnotherTypeIsNotOwned) {
    // The number equals the owned value but is saved as a float, and the ownership check accepts
    // only an int.
    ASSERT_TRUE(store_.SetFloat(K::CarKey("MyCar", K::kUnlockedSuffix), 1.0f));
    EXPECT_FALSE(K::IsCarOwned(store_, "MyCar", false));
}

// ---- defaults per reading site ----

TEST_F(SavedStateKeysTest, CoinsAndLevelDefaultsDependOnTheReadingSite) {
    // Nothing is stored yet, so each read returns the default passed to it, and the same key gives
    // two answers.
    EXPECT_EQ(store_.GetInt(K::kCoins, K::kCoinsDefaultInMenu), 10000);
    EXPECT_EQ(store_.GetInt(K::kCoins, K::kCoinsDefaultInStunts), 0);
    EXPECT_EQ(store_.GetInt(K::kPlayerLevel, K::kPlayerLevelDefaultInMenu), 0);
    EXPECT_EQ(store_.GetInt(K::kPlayerLevel, K::kPlayerLevelDefaultInRoom), 1);
    // The first drive stores the menu's starting coins, so the stunt scoring banks onto 10000.
    ASSERT_TRUE(store_.SetInt(K::kCoins, store_.GetInt(K::kCoins, K::kCoinsDefaultInMenu)));
    // Once a value is stored the default of 0 is ignored.
    EXPECT_EQ(store_.GetInt(K::kCoins, K::kCoinsDefaultInStunts), 10000);
}

// What every reader sees on a fresh install, and again after delete-all.
void ExpectFreshInstall(const ISavedStore& s) {
    // These are EXPECTs, so one run reports every default that is wrong. The store comes in as
    // const: the checks only read it and leave nothing behind for a later one.
    EXPECT_EQ(s.GetInt(K::kCoins, K::kCoinsDefaultInMenu), 10000);
    EXPECT_EQ(s.GetFloat(K::kPlayerLevelPoints, K::kPlayerLevelPointsDefault), 0.0f);
    EXPECT_EQ(s.GetInt(K::kMisteryBox, K::kMisteryBoxDefault), 0);
    EXPECT_FALSE(s.HasKey(K::kPlayerName));
    EXPECT_EQ(s.GetInt(K::kPlayerBackground, K::kPlayerBackgroundDefault), 0);
    EXPECT_EQ(s.GetString(K::kCarName, "FirstCar"), "FirstCar");
    EXPECT_EQ(s.GetString(K::kDriverName, "FirstDriver"), "FirstDriver");
    EXPECT_FALSE(K::IsCarOwned(s, "MyCar", false));
    EXPECT_TRUE(K::IsCarOwned(s, "FirstCar", true));
    EXPECT_FALSE(K::IsDriverOwned(s, "Kenji", false));
    EXPECT_EQ(s.GetInt(K::CarKey("MyCar", K::kGripSuffix), K::kGripDefault), K::kGripModeDrift);
    // No default is passed here, so the store's own fallback has to agree with the constant. The
    // same holds for MobileInput, WeatherTime and Weather below.
    EXPECT_EQ(s.GetFloat(K::CarKey("MyCar", K::kDirtySuffix)), K::kDirtyDefault);
    EXPECT_FALSE(s.HasKey(K::CarKey("MyCar", K::kBodyRSuffix)));
    EXPECT_EQ(s.GetInt(K::PropertyKey("Villa_03"), K::kPropertyDefault), 0);
    // Compares two constants through the store: the default volume must not fall below the
    // threshold, or a fresh install would start on the other side of it.
    EXPECT_GE(s.GetFloat(K::kMusicVolume, K::kMusicVolumeDefault), K::kMusicOnThreshold);
    EXPECT_EQ(s.GetInt(K::kLanguage, K::kLanguageDefault), K::kLanguageNotChosen);
    for (std::string_view key : {K::kVertexLight, K::kLightShadow, K::kTextureQuality, K::kResolution,
                                 K::kStandaloneResolution, K::kStandalonePostProcess}) {
        EXPECT_EQ(s.GetInt(key, K::kGraphicsSettingDefault), 0) << key;
    }
    EXPECT_EQ(s.GetInt(K::kMobileInput), 0);
    EXPECT_EQ(s.GetInt(K::kAllertSound, K::kAllertSoundDefault), 0);
    EXPECT_EQ(s.GetInt(K::kReviewIsDone, K::kPromptDoneDefault), 0);
    EXPECT_EQ(s.GetInt(K::kInstagramIsDone, K::kPromptDoneDefault), 0);
    EXPECT_EQ(s.GetInt(K::kElapsedTimeForReview, K::kElapsedTimeForReviewDefault), 0);
    EXPECT_EQ(s.GetInt(K::kWeatherTime), K::kWeatherTimeDefault);
    EXPECT_EQ(s.GetInt(K::kWeather), K::kWeatherDefault);
    EXPECT_EQ(s.GetString(K::kLastSceneOpened, K::kLastSceneOpenedDefault), "MenuTOLM");
    EXPECT_EQ(s.GetBool(K::kInternetConnectionActive, K::kInternetConnectionActiveDefault), false);
}

void WriteAPlayedProfile(ISavedStore& s) {
    // The values differ from the fresh-install answers, so a key that survives a delete shows up:
    // coins would read 52000 instead of 10000.
    s.SetInt(K::kCoins, 52000);
    s.SetFloat(K::kPlayerLevelPoints, 1800.5f);
    s.SetInt(K::kPlayerLevel, 3);
    s.SetInt(K::kMisteryBox, 4);
    s.SetString(K::kPlayerName, "Drifter417");
    s.SetString(K::kCarName, "MyCar");
    s.SetString(K::kDriverName, "Kenji");
    s.SetInt(K::CarKey("MyCar", K::kUnlockedSuffix), K::kOwnedValue);
    s.SetInt(K::DriverKey("Kenji"), K::kOwnedValue);
    s.SetInt(K::CarKey("MyCar", K::kGripSuffix), K::kGripModeGrip);
    s.SetFloat(K::CarKey("MyCar", K::kDirtySuffix), 120.0f);
    for (std::string_view suffix : K::kLiverySuffixes) {
        // Each suffix must be written with its own type, since a value saved as one type is not
        // read back as the other.
        if (K::IsIntLiverySuffix(suffix)) {
            s.SetInt(K::CarKey("MyCar", suffix), 2);
        } else {
            // 0.25 is exact in binary, so the round-trip test can compare floats for equality.
            s.SetFloat(K::CarKey("MyCar", suffix), 0.25f);
        }
    }
    s.SetInt(K::PropertyKey("Villa_03"), K::kPropertyBoughtValue);
    s.SetFloat(K::kMusicVolume, 0.0f);
    s.SetInt(K::kLanguage, 2);
    for (std::string_view key : {K::kVertexLight, K::kLightShadow, K::kTextureQuality, K::kResolution}) s.SetInt(key, 1);
    s.SetInt(K::kMobileInput, 3);
    s.SetInt(K::kAllertSound, 2);
    s.SetInt(K::kReviewIsDone, 1);
    s.SetInt(K::kElapsedTimeForReview, 14);
    s.SetInt(K::kWeatherTime, 35);
    // Minute 35 gives index 35 / 10 = 3, which keeps the saved weather in step with the saved
    // time.
    s.SetInt(K::kWeather, K::WeatherIndexForMinute(35));
    s.SetString(K::kLastSceneOpened, "SinglePlayerMap");
    s.SetBool(K::kInternetConnectionActive, true);
}

TEST_F(SavedStateKeysTest, FreshInstallGivesEveryDefault) { ExpectFreshInstall(store_); }

TEST_F(SavedStateKeysTest, DeleteAllBringsEveryDefaultBack) {
    WriteAPlayedProfile(store_);
    // Proves the profile really was written. Without these two checks the test would also pass if
    // the writes had failed and the store had been empty all along.
    ASSERT_TRUE(K::IsCarOwned(store_, "MyCar", false));
    ASSERT_EQ(store_.GetInt(K::CarKey("MyCar", K::kFlakeLevelSuffix)), 2);
    ASSERT_TRUE(store_.DeleteAll());
    ExpectFreshInstall(store_);
}

TEST_F(SavedStateKeysTest, LiveryKeysRoundTripPerCarWithTheirTypes) {
    WriteAPlayedProfile(store_);
    for (std::string_view suffix : K::kLiverySuffixes) {
        std::string key = K::CarKey("MyCar", suffix);
        if (K::IsIntLiverySuffix(suffix)) {
            // The default of -1 differs from the written 2, so a missing or wrongly typed key
            // fails here instead of passing by its fallback. The float branch does the same.
            EXPECT_EQ(store_.GetInt(key, -1), 2) << key;
        } else {
            EXPECT_EQ(store_.GetFloat(key, -1.0f), 0.25f) << key;
        }
        // The car's name is part of the key, so painting MyCar must leave no livery key for
        // another car.
        EXPECT_FALSE(store_.HasKey(K::CarKey("OtherCar", suffix)));
    }
}

}  // namespace
}  // namespace smk
