// A save whose rows were deleted outside the game pays nothing out in the menu: a removed "PlayerLevel"
// does not run the level-ups again, a removed "Coins" does not hand out the starting coins. On the real
// store, with the rows deleted from the file by a second connection.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/SavedStateKeys.h"
#include "engine/store/SqliteSavedStore.h"
#include "menu/ProfileMath.h"
#include "menu_test_scene.h"

namespace smk {
namespace {

namespace fs = std::filesystem;
namespace Keys = SavedStateKeys;
using menu_test::MenuTestScene;

constexpr int kCoins = 78428;
constexpr float kPoints = 25000000.0f;

class MenuSavedTamperTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.ClearSinks();
        std::string pattern = (fs::temp_directory_path() / "smk-menu-tamper-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "save.db";
        SqliteSavedStore store(path_, log_);
        level_ = ProfileMath::LevelFromPoints(kPoints).level;
        ASSERT_TRUE(store.SetInt(Keys::kCoins, kCoins));
        ASSERT_TRUE(store.SetFloat(Keys::kPlayerLevelPoints, kPoints));
        ASSERT_TRUE(store.SetInt(Keys::kPlayerLevel, level_));
        ASSERT_TRUE(store.SetInt(Keys::kMisteryBox, 2));
        ASSERT_TRUE(store.SetString(Keys::kPlayerName, "Drifter5"));
    }
    void TearDown() override { fs::remove_all(folder_); }

    void DeleteRow(std::string_view key) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        const std::string sql = "DELETE FROM saved_values WHERE key = '" + std::string(key) + "'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    std::shared_ptr<SqliteSavedStore> Open() { return std::make_shared<SqliteSavedStore>(path_, log_); }

    Log log_;
    fs::path folder_;
    fs::path path_;
    int level_ = 0;
};

TEST_F(MenuSavedTamperTest, DeletedLevelDoesNotPayTheLevelUpsAgain) {
    DeleteRow(Keys::kPlayerLevel);
    auto store = Open();
    MenuTestScene s;
    s.engine.services().Set<ISavedStore>(store);
    MainMenuManager& m = s.Load();
    EXPECT_FALSE(m.levelUpRunning());
    EXPECT_EQ(m.GetPlayerCoins(), kCoins);
    EXPECT_EQ(store->GetInt(Keys::kCoins, 0), kCoins);
    EXPECT_EQ(store->GetInt(Keys::kMisteryBox, 0), 2);
    EXPECT_EQ(store->GetInt(Keys::kPlayerLevel, 0), level_) << "the level the points give is stored again";
    EXPECT_EQ(store->TamperEvents(), 1);
}

TEST_F(MenuSavedTamperTest, DeletedCoinsAreNotTheStartingCoins) {
    DeleteRow(Keys::kCoins);
    auto store = Open();
    MenuTestScene s;
    s.engine.services().Set<ISavedStore>(store);
    MainMenuManager& m = s.Load();
    EXPECT_FALSE(m.levelUpRunning());
    EXPECT_EQ(m.GetPlayerCoins(), 0);
    EXPECT_EQ(store->TamperEvents(), 1);
}

// The same store untouched: the menu shows the real progress and pays nothing.
TEST_F(MenuSavedTamperTest, UntouchedSaveShowsTheRealProgress) {
    auto store = Open();
    MenuTestScene s;
    s.engine.services().Set<ISavedStore>(store);
    MainMenuManager& m = s.Load();
    EXPECT_FALSE(m.levelUpRunning());
    EXPECT_EQ(m.GetPlayerCoins(), kCoins);
    EXPECT_EQ(store->TamperEvents(), 0);
}

}  // namespace
}  // namespace smk
