// The saved state's rules, run against the SQLite store (in memory and on a file) and against the
// in-memory stand-in that other components' tests use, so the stand-in cannot drift from the real store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/MemorySavedStore.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

// One way of building a store. The name becomes the last part of the test's name, so it may hold
// only characters that gtest accepts there.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<ISavedStore>(const fs::path& folder, Log& log)> make;
};

// The file store alone uses the folder; the other two ignore it and leave nothing on disk.
const StoreKind kKinds[] = {
    {"SqliteFile", [](const fs::path& folder, Log& log) {
         return std::make_unique<SqliteSavedStore>(folder / "save.db", log);
     }},
    {"SqliteMemory", [](const fs::path&, Log& log) {
         // SQLite treats the name ":memory:" as a private database in memory, which vanishes when
         // its connection closes.
         return std::make_unique<SqliteSavedStore>(":memory:", log);
     }},
    {"Memory", [](const fs::path&, Log&) { return std::make_unique<MemorySavedStore>(); }},
};

// Runs each TEST_P below once per store kind, with a new store and a new folder every time, so no
// test sees another's keys.
class StoreContractTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        log_.ClearSinks();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and folder_ can be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "smk-contract-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        store_ = GetParam().make(folder_, log_);
    }
    void TearDown() override {
        // The store goes first so that its database is closed before the folder under it is
        // removed.
        store_.reset();
        fs::remove_all(folder_);
    }

    Log log_;
    fs::path folder_;
    std::unique_ptr<ISavedStore> store_;
};

TEST_P(StoreContractTest, AbsentKeysGiveTheReadsDefaultAndWriteNothing) {
    ISavedStore& s = *store_;
    EXPECT_EQ(s.GetInt("Coins", 10000), 10000);
    // A second read with another default shows that the first read did not save its own: 10000
    // would come back here instead of 0.
    EXPECT_EQ(s.GetInt("Coins", 0), 0);
    EXPECT_EQ(s.GetFloat("PlayerLevelPoints", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("LastSceneOpened", "MenuTOLM"), "MenuTOLM");
    EXPECT_TRUE(s.GetBool("InternetConnectionActive", true));
    EXPECT_EQ(s.GetInt("Weather"), 0);
    EXPECT_EQ(s.GetFloat("MyCar_Dirty"), 0.0f);
    EXPECT_EQ(s.GetString("PlayerName"), "");
    EXPECT_FALSE(s.GetBool("InternetConnectionActive"));
    for (const char* key : {"Coins", "PlayerLevelPoints", "LastSceneOpened", "InternetConnectionActive"}) {
        EXPECT_FALSE(s.HasKey(key)) << key;
    }
}

TEST_P(StoreContractTest, EachTypeReadsBackExactly) {
    ISavedStore& s = *store_;
    // The smallest positive float, which would become zero if a store flushed denormals or rounded
    // through short decimal text.
    const float tiny = std::numeric_limits<float>::denorm_min();
    ASSERT_TRUE(s.SetInt("Coins", std::numeric_limits<int>::min()));
    ASSERT_TRUE(s.SetInt("MisteryBox", std::numeric_limits<int>::max()));
    ASSERT_TRUE(s.SetFloat("PlayerLevelPoints", 12345.678f));
    ASSERT_TRUE(s.SetFloat("MyCar_Dirty", tiny));
    ASSERT_TRUE(s.SetFloat("NegativeZero", -0.0f));
    ASSERT_TRUE(s.SetString("PlayerName", "Drifter 42 \xC3\xA9\xE2\x82\xAC"));
    // The explicit lengths keep the embedded NUL: 4 + 1 + 3 = 8 bytes for the key and 3 for the
    // value. Built without them, both strings would end at the NUL.
    ASSERT_TRUE(s.SetString(std::string("With\0Nul", 8), std::string("a\0b", 3)));
    ASSERT_TRUE(s.SetBool("InternetConnectionActive", true));
    ASSERT_TRUE(s.SetBool("Off", false));

    // The defaults in these reads differ from the stored values, so a read that fell back to its
    // default would fail the check.
    EXPECT_EQ(s.GetInt("Coins", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetInt("MisteryBox", 1), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetFloat("PlayerLevelPoints", 1.0f), 12345.678f);
    EXPECT_EQ(s.GetFloat("MyCar_Dirty", 1.0f), tiny);
    // -0.0f compares equal to 0.0f, so only the sign bit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(s.GetFloat("NegativeZero", 1.0f)));
    EXPECT_EQ(s.GetString("PlayerName", "x"), "Drifter 42 \xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(s.GetString(std::string("With\0Nul", 8), "x"), std::string("a\0b", 3));
    EXPECT_TRUE(s.GetBool("InternetConnectionActive", false));
    EXPECT_FALSE(s.GetBool("Off", true));
}

TEST_P(StoreContractTest, NanAndInfinitySurvive) {
    ISavedStore& s = *store_;
    ASSERT_TRUE(s.SetFloat("Nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(s.SetFloat("Inf", -std::numeric_limits<float>::infinity()));
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(s.GetFloat("Nan", 1.0f)));
    EXPECT_EQ(s.GetFloat("Inf", 1.0f), -std::numeric_limits<float>::infinity());
}

// A key holds one type: reading it as another type gives that read's default; a write replaces the type.
TEST_P(StoreContractTest, ReadOfAnotherTypeGivesTheDefault) {
    ISavedStore& s = *store_;
    ASSERT_TRUE(s.SetInt("Language", 3));
    EXPECT_EQ(s.GetFloat("Language", 7.5f), 7.5f);
    EXPECT_EQ(s.GetString("Language", "none"), "none");
    // A stored 3 must not count as true: there is no conversion between types, only the default.
    EXPECT_FALSE(s.GetBool("Language", false));
    EXPECT_EQ(s.GetInt("Language", -1), 3);

    ASSERT_TRUE(s.SetFloat("Language", 0.5f));
    // The float write replaced the int, so the old 3 must be gone and the default -1 comes back.
    EXPECT_EQ(s.GetInt("Language", -1), -1);
    EXPECT_EQ(s.GetFloat("Language", 7.5f), 0.5f);

    ASSERT_TRUE(s.SetBool("Flag", true));
    EXPECT_EQ(s.GetInt("Flag", 9), 9);
    ASSERT_TRUE(s.SetString("Flag", "1"));
    // The text "1" is not read as a bool either, although the same key held true a moment before.
    EXPECT_FALSE(s.GetBool("Flag", false));
    EXPECT_EQ(s.GetString("Flag", ""), "1");
}

TEST_P(StoreContractTest, KeysAreCaseSensitiveAndEmptyIsAKey) {
    ISavedStore& s = *store_;
    ASSERT_TRUE(s.SetInt("coins", 5));
    ASSERT_TRUE(s.SetInt("", 7));
    EXPECT_FALSE(s.HasKey("Coins"));
    EXPECT_EQ(s.GetInt("Coins", 1), 1);
    EXPECT_EQ(s.GetInt("coins", 1), 5);
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_EQ(s.GetInt("", 1), 7);
}

TEST_P(StoreContractTest, WritesReplaceTheWholeValue) {
    ISavedStore& s = *store_;
    ASSERT_TRUE(s.SetString("PlayerName", "A much longer first name"));
    ASSERT_TRUE(s.SetString("PlayerName", "B"));
    ASSERT_TRUE(s.SetString("Empty", ""));
    EXPECT_EQ(s.GetString("PlayerName", "x"), "B");
    // A stored empty string differs from an absent key: HasKey is true, and the read below gives
    // "" and not its default "x".
    EXPECT_TRUE(s.HasKey("Empty"));
    EXPECT_EQ(s.GetString("Empty", "x"), "");
}

TEST_P(StoreContractTest, DeleteKeyAndDeleteAllBringDefaultsBack) {
    ISavedStore& s = *store_;
    ASSERT_TRUE(s.SetInt("Coins", 5));
    ASSERT_TRUE(s.SetFloat("PlayerLevelPoints", 5.0f));
    ASSERT_TRUE(s.SetString("PlayerName", "Drifter5"));
    ASSERT_TRUE(s.SetBool("InternetConnectionActive", true));
    ASSERT_TRUE(s.DeleteKey("Coins"));
    EXPECT_EQ(s.GetInt("Coins", 10000), 10000);
    // Deleting one key must leave the others in place.
    EXPECT_TRUE(s.HasKey("PlayerName"));

    // The three keys still present hold a float, a string and a bool, so the checks below cover a
    // delete-all for each of those types.
    ASSERT_TRUE(s.DeleteAll());
    EXPECT_FALSE(s.HasKey("PlayerName"));
    EXPECT_EQ(s.GetFloat("PlayerLevelPoints", 0.0f), 0.0f);
    EXPECT_EQ(s.GetString("PlayerName"), "");
    EXPECT_FALSE(s.GetBool("InternetConnectionActive", false));
    // The store keeps working after a delete-all.
    ASSERT_TRUE(s.SetInt("Coins", 10000));
    EXPECT_EQ(s.GetInt("Coins", 0), 10000);
}

TEST_P(StoreContractTest, NothingIsReportedAsTamperedInNormalUse) {
    ISavedStore& s = *store_;
    ASSERT_TRUE(s.SetInt("Coins", 1));
    ASSERT_TRUE(s.SetInt("Coins", 2));
    EXPECT_EQ(s.GetInt("Coins", 0), 2);
    // Overwriting a key is ordinary use, so the first value being replaced must not count as
    // tampering.
    EXPECT_EQ(s.TamperEvents(), 0);
}

// The generator puts the kind's name in place of an index, giving names such as
// AllStores/StoreContractTest.NanAndInfinitySurvive/SqliteFile.
INSTANTIATE_TEST_SUITE_P(AllStores, StoreContractTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

}  // namespace
}  // namespace smk
