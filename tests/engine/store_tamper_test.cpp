// Saved values edited outside the game (with SQL on the file, or with the sqlite3 tool) read as absent:
// the read's default applies, the event is logged once with the key, and the counter goes up.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSqliteTool = "/usr/bin/sqlite3";

class TamperTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.ClearSinks();
        std::string pattern = (fs::temp_directory_path() / "smk-tamper-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "save.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs SQL on the file through a second connection, as a player with a database tool would.
    void EditOutside(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << " in " << sql;
        EXPECT_GT(sqlite3_changes(db), 0) << "the edit changed nothing: " << sql;
        sqlite3_free(error);
        sqlite3_close(db);
    }
    long LinesWith(const std::string& fragment) const {
        return std::count_if(log_.Lines().begin(), log_.Lines().end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }

    Log log_;
    fs::path folder_;
    fs::path path_;
};

struct EditCase {
    const char* name;
    const char* sql;
};

// Each edit leaves "Coins" looking plausible in the file, yet it must not verify.
const EditCase kEdits[] = {
    {"NewValue", "UPDATE saved_values SET value = x'3F420F00' WHERE key = 'Coins'"},
    {"SameBytesAsFloat", "UPDATE saved_values SET type = 2 WHERE key = 'Coins'"},
    {"ValueAndTagOfAnotherKey",
     "UPDATE saved_values SET (value, mac) = (SELECT value, mac FROM saved_values WHERE key = 'MisteryBox')"
     " WHERE key = 'Coins'"},
    {"OneTagByteFlipped",
     "UPDATE saved_values SET mac = (CASE WHEN substr(mac, 1, 1) = x'00' THEN x'01' ELSE x'00' END)"
     " || substr(mac, 2) WHERE key = 'Coins'"},
    {"TagRemoved", "UPDATE saved_values SET mac = x'' WHERE key = 'Coins'"},
    {"ValueAsPlainInteger", "UPDATE saved_values SET value = 999999 WHERE key = 'Coins'"},
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class TamperEditTest : public TamperTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TamperEditTest, EditedValueReadsAsItsDefaultAndIsReportedOnce) {
    SqliteSavedStore store(path_, log_);
    ASSERT_TRUE(store.SetInt("Coins", 500));
    ASSERT_TRUE(store.SetInt("MisteryBox", 999999));
    ASSERT_TRUE(store.SetString("PlayerName", "Drifter1"));
    EditOutside(GetParam().sql);

    EXPECT_EQ(store.GetInt("Coins", 10000), 10000);
    EXPECT_EQ(store.GetInt("Coins", 0), 0);
    EXPECT_EQ(store.GetFloat("Coins", 1.5f), 1.5f);
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.TamperEvents(), 1);
    EXPECT_EQ(LinesWith("Saved value failed its integrity check: Coins"), 1);
    // The other values are untouched and still trusted.
    EXPECT_EQ(store.GetInt("MisteryBox", 0), 999999);
    EXPECT_EQ(store.GetString("PlayerName", ""), "Drifter1");
    EXPECT_EQ(store.TamperEvents(), 1);
}

TEST_P(TamperEditTest, EditMadeWhileTheGameWasClosedIsCaughtOnTheNextRun) {
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 500));
        ASSERT_TRUE(store.SetInt("MisteryBox", 3));
    }
    EditOutside(GetParam().sql);
    SqliteSavedStore store(path_, log_);
    EXPECT_EQ(store.GetInt("Coins", 10000), 10000);
    EXPECT_EQ(store.TamperEvents(), 1);
}

INSTANTIATE_TEST_SUITE_P(Edits, TamperEditTest, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(TamperTest, ForgedNewRowIsNotTrusted) {
    SqliteSavedStore store(path_, log_);
    ASSERT_TRUE(store.SetInt("Coins", 1));
    EditOutside("INSERT INTO saved_values (key, type, value, mac) VALUES ('Falcon_Unlocked', 1, x'01000000', "
                "(SELECT mac FROM saved_values WHERE key = 'Coins'))");
    EXPECT_EQ(store.GetInt("Falcon_Unlocked", 0), 0);
    EXPECT_EQ(store.TamperEvents(), 1);
    EXPECT_EQ(LinesWith("integrity check: Falcon_Unlocked"), 1);
}

// The game writing the key again makes it trusted again; a later edit is a new event.
TEST_F(TamperTest, GameWriteTrustsTheKeyAgainAndANewEditCountsAgain) {
    SqliteSavedStore store(path_, log_);
    ASSERT_TRUE(store.SetInt("Coins", 500));
    EditOutside(kEdits[0].sql);
    EXPECT_EQ(store.GetInt("Coins", 0), 0);
    ASSERT_TRUE(store.SetInt("Coins", 700));
    EXPECT_EQ(store.GetInt("Coins", 0), 700);
    EXPECT_EQ(store.TamperEvents(), 1);
    EditOutside(kEdits[0].sql);
    EXPECT_EQ(store.GetInt("Coins", 0), 0);
    EXPECT_EQ(store.TamperEvents(), 2);
    EXPECT_EQ(LinesWith("integrity check: Coins"), 2);
}

// Values written under one install's key do not verify under another's: copying a save file between
// installs, or replacing the key file, does not carry the values over.
TEST_F(TamperTest, ValuesDoNotVerifyUnderAnotherKey) {
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 500));
        ASSERT_TRUE(store.SetFloat("PlayerLevelPoints", 60.0f));
    }
    fs::remove(folder_ / "save.key");
    SqliteSavedStore store(path_, log_);
    EXPECT_EQ(store.GetInt("Coins", 10000), 10000);
    EXPECT_EQ(store.GetFloat("PlayerLevelPoints", 0.0f), 0.0f);
    EXPECT_EQ(store.TamperEvents(), 2);
    // What the game writes from now on verifies under the new key.
    ASSERT_TRUE(store.SetInt("Coins", 10000));
    EXPECT_EQ(store.GetInt("Coins", 0), 10000);
}

TEST_F(TamperTest, EditWithTheSqliteTool) {
    if (::access(kSqliteTool, X_OK) != 0) GTEST_SKIP() << "the sqlite3 command-line tool is not installed";
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 500));
    }
    std::string command = std::string(kSqliteTool) + " '" + path_.string() +
                          "' \"UPDATE saved_values SET value = x'40420F00' WHERE key = 'Coins'\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SqliteSavedStore store(path_, log_);
    EXPECT_EQ(store.GetInt("Coins", 10000), 10000);
    EXPECT_EQ(store.TamperEvents(), 1);
    EXPECT_EQ(LinesWith("Saved value failed its integrity check: Coins"), 1);
}

}  // namespace
}  // namespace smk
