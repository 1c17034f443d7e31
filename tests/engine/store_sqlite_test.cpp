// The SQLite store on a real file: values survive a reopen, every write is visible to another connection at
// once, and the file and key file have the layout that docs/save-format.md describes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"
#include "engine/store/StorePath.h"
#include "store_format.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

// The fixture gives each test a temporary folder of its own and a log without sinks. Tests write
// through a SqliteSavedStore, then look at the result from a second store on the same path, from a
// raw sqlite3 connection, or in the bytes of the files. For the raw reads, the install key and the
// row's generation go to the store_format helpers, so the layout is checked without the store's
// getters. A store that must be closed before the check sits in an inner block, whose end destroys
// it.
constexpr int kInstallKeyBytes = 32;
constexpr int kMacBytes = 32;
// Cuts st_mode down to the permission bits. The file type bits share that field and would make a
// comparison with kOwnerOnly fail.
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kOwnerOnly = 0600;

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.ClearSinks();
        // mkdtemp fills in the X characters in place, so the string must be writable, and folder_
        // may only be taken from it after the call.
        std::string pattern = (fs::temp_directory_path() / "smk-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "save.db";
    }
    // Removes the folder whole, so the key file and any side files of the write-ahead log go with
    // the database.
    void TearDown() override { fs::remove_all(folder_); }

    // A second connection, as another tool on the machine would open the file.
    sqlite3* OpenOutside() {
        // The caller owns the handle and must close it. The check is an EXPECT because gtest's
        // ASSERT macros need a function that returns void.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        return db;
    }
    // Returns column 0 of the first row, or an empty string when there is no row or the column is
    // NULL. Reading as a blob keeps zero bytes, and SQLite turns an integer into its decimal text,
    // so a gen of 7 arrives as "7" and suits both std::to_string and stoull.
    static std::string QueryText(sqlite3* db, const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        std::string out;
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
            // The blob call may convert the value, so it comes before the byte count, which then
            // measures the converted form. The copy must be made before sqlite3_finalize frees the
            // buffer.
            const void* data = sqlite3_column_blob(stmt, 0);
            out.assign(static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The streambuf iterator does not skip whitespace, which matters for random key bytes. A
        // file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Log log_;
    fs::path folder_;
    fs::path path_;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.IsAvailable());
        ASSERT_TRUE(store.SetInt("Coins", 123456));
        ASSERT_TRUE(store.SetFloat("PlayerLevelPoints", 2500.25f));
        ASSERT_TRUE(store.SetString("PlayerName", "Drifter7"));
        ASSERT_TRUE(store.SetBool("InternetConnectionActive", true));
        ASSERT_TRUE(store.SetInt("Gone", 1));
        ASSERT_TRUE(store.DeleteKey("Gone"));
    }
    SqliteSavedStore reopened(path_, log_);
    EXPECT_EQ(reopened.GetInt("Coins", 0), 123456);
    // 2500.25 has an exact float form, so plain equality is right here.
    EXPECT_EQ(reopened.GetFloat("PlayerLevelPoints", 0.0f), 2500.25f);
    EXPECT_EQ(reopened.GetString("PlayerName", ""), "Drifter7");
    EXPECT_TRUE(reopened.GetBool("InternetConnectionActive", false));
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_EQ(reopened.TamperEvents(), 0);
    EXPECT_FALSE(log_.Contains("failed"));
}

TEST_F(SqliteStoreTest, DeleteAllIsDurable) {
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 1));
        ASSERT_TRUE(store.SetInt("MyCar_Unlocked", 1));
        ASSERT_TRUE(store.DeleteAll());
    }
    SqliteSavedStore reopened(path_, log_);
    EXPECT_FALSE(reopened.HasKey("Coins"));
    EXPECT_EQ(reopened.GetInt("MyCar_Unlocked", 0), 0);
}

// Writes happen at once: another connection sees each value while the game still has the store open.
TEST_F(SqliteStoreTest, EveryWriteIsCommittedAtOnce) {
    SqliteSavedStore store(path_, log_);
    sqlite3* outside = OpenOutside();
    const std::string installKey = ReadFile(folder_ / "save.key");
    for (int coins : {10, 20, 30}) {
        ASSERT_TRUE(store.SetInt("Coins", coins));
        std::string bytes = QueryText(outside, "SELECT value FROM saved_values WHERE key = 'Coins'");
        // On a missing row QueryText gives empty text and stoull throws, so a first write that the
        // other connection cannot see ends the test here.
        const auto generation = std::stoull(QueryText(outside, "SELECT gen FROM saved_values WHERE key = 'Coins'"));
        ASSERT_EQ(bytes.size(), 4u);
        std::string plain = store_format::Unmask(installKey, "Coins", generation, bytes);
        int stored = 0;
        std::memcpy(&stored, plain.data(), sizeof(stored));
        EXPECT_EQ(stored, coins);
    }
    // WAL mode is recorded in the database file, so a connection that never set it reports it too.
    EXPECT_EQ(QueryText(outside, "PRAGMA journal_mode"), "wal");
    sqlite3_close(outside);
}

struct LayoutCase {
    const char* key;
    int typeTag;
    // Holds the bytes before masking. They may contain zeros, so the table passes explicit
    // lengths: 1.0f is 00 00 80 3F, which a plain C string would cut to nothing.
    std::string valueBytes;
};

// Every value is stored masked; unmasked with the documented key stream it gives the documented bytes,
// and its tag is the documented keyed hash over the masked bytes.
TEST_F(SqliteStoreTest, RowsHaveTheDocumentedLayout) {
    SqliteSavedStore store(path_, log_);
    // Four different bytes make the order visible: 0x01020304 must come back as 04 03 02 01,
    // lowest byte first.
    ASSERT_TRUE(store.SetInt("Coins", 0x01020304));
    ASSERT_TRUE(store.SetFloat("MusicVolume", 1.0f));
    ASSERT_TRUE(store.SetString("CarName", "Falcon"));
    ASSERT_TRUE(store.SetBool("InternetConnectionActive", true));
    ASSERT_TRUE(store.SetBool("Off", false));
    // Listed in the order of the writes above. The loop expects generations to rise from one case
    // to the next, so reordering either list alone breaks it.
    const std::vector<LayoutCase> cases = {
        {"Coins", 1, std::string("\x04\x03\x02\x01", 4)},
        {"MusicVolume", 2, std::string("\x00\x00\x80\x3F", 4)},
        {"CarName", 3, "Falcon"},
        {"InternetConnectionActive", 4, std::string("\x01", 1)},
        {"Off", 4, std::string("\x00", 1)},
    };
    const std::string installKey = ReadFile(folder_ / "save.key");
    sqlite3* outside = OpenOutside();
    std::uint64_t previous = 0;
    for (const LayoutCase& c : cases) {
        std::string where = std::string(" FROM saved_values WHERE key = '") + c.key + "'";
        EXPECT_EQ(QueryText(outside, "SELECT type" + where), std::to_string(c.typeTag)) << c.key;
        const std::string masked = QueryText(outside, "SELECT value" + where);
        const auto generation = std::stoull(QueryText(outside, "SELECT gen" + where));
        EXPECT_GT(generation, previous) << "each write has a generation of its own: " << c.key;
        previous = generation;
        EXPECT_NE(masked, c.valueBytes) << c.key << " is stored in the clear";
        EXPECT_EQ(store_format::Unmask(installKey, c.key, generation, masked), c.valueBytes) << c.key;
        EXPECT_EQ(QueryText(outside, "SELECT typeof(value)" + where), "blob") << c.key;
        EXPECT_EQ(QueryText(outside, "SELECT length(mac)" + where), std::to_string(kMacBytes)) << c.key;
        EXPECT_EQ(QueryText(outside, "SELECT mac" + where),
                  store_format::RowTag(installKey, c.key, c.typeTag, generation, masked))
            << c.key;
    }
    // After the loop, previous holds the generation of the last write, and the manifest must agree
    // with it.
    EXPECT_EQ(QueryText(outside, "SELECT generation FROM saved_manifest"), std::to_string(previous));
    EXPECT_EQ(QueryText(outside, "SELECT rows FROM saved_manifest"), std::to_string(cases.size()));
    EXPECT_EQ(QueryText(outside, "PRAGMA user_version"), "2");
    EXPECT_EQ(QueryText(outside, "PRAGMA application_id"), std::to_string(0x534D4B4C));
    sqlite3_close(outside);
}

TEST_F(SqliteStoreTest, KeyFileLivesBesideTheStoreOwnerOnlyAndNeverInIt) {
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 42));
    }
    fs::path keyFile = folder_ / "save.key";
    ASSERT_EQ(KeyFilePathFor(path_), keyFile);
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & kPermissionBits, kOwnerOnly);
    std::string key = ReadFile(keyFile);
    // Must stop the test before the searches below: find() with an empty key matches at position 0
    // and would report a leak that is not there.
    ASSERT_EQ(key.size(), static_cast<std::size_t>(kInstallKeyBytes));
    EXPECT_EQ(ReadFile(path_).find(key), std::string::npos);
    for (const std::string& line : log_.Lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;

    // The same key is used again by the next run, so the values still verify.
    SqliteSavedStore reopened(path_, log_);
    EXPECT_EQ(reopened.GetInt("Coins", 0), 42);
    EXPECT_EQ(ReadFile(keyFile), key);
    EXPECT_EQ(reopened.TamperEvents(), 0);
}

TEST_F(SqliteStoreTest, MissingFoldersAndFileAreCreated) {
    fs::path nested = folder_ / "deep" / "er" / "save.db";
    SqliteSavedStore store(nested, log_);
    EXPECT_TRUE(store.IsAvailable());
    EXPECT_TRUE(store.SetInt("Coins", 5));
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_TRUE(fs::exists(folder_ / "deep" / "er" / "save.key"));
}

TEST_F(SqliteStoreTest, InMemoryStoreWritesNoFiles) {
    fs::path before = fs::current_path();
    // If ":memory:" were taken for a file name, the file would appear in the current folder, so
    // the test moves into the empty one to catch it.
    fs::current_path(folder_);
    {
        SqliteSavedStore store(":memory:", log_);
        EXPECT_TRUE(store.IsAvailable());
        EXPECT_TRUE(store.SetInt("Coins", 5));
        EXPECT_EQ(store.GetInt("Coins", 0), 5);
    }
    // The current folder belongs to the whole process. It is put back before TearDown deletes
    // folder_, and the checks above are EXPECTs so that none of them returns early and skips this.
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace smk
