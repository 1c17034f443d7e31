// The manifest and the write generation: a row deleted outside the game, a row put back from an older
// copy, or the whole file put back from an older copy (with the same key file) are found, counted and
// reported once each; a key lost that way is known as lost, not as never written. Files of the first
// format open with every value kept.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

// Most tests here follow one path: a SqliteSavedStore writes a few keys and is closed, the files
// are changed behind its back with raw SQL, file copies or removals, and a new store opens them.
// The verdict is read from TamperEvents, TakeNotices, LostToTamper and the log. The order matters,
// since the writing store sits in its own block or helper so that it is closed before its file is
// copied or edited. The deletion and first-format fixtures build on this one, the latter writing
// its old file by hand instead of through the store.
class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.ClearSinks();
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable string, and it names the real folder only after the call.
        std::string pattern = (fs::temp_directory_path() / "smk-manifest-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "save.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs SQL over a connection of its own, without the store, so the row tags and the manifest
    // stay as they were unless the statement changes them. Several statements may be joined with
    // semicolons. A failed ASSERT leaves only this helper and the calling test goes on.
    void Exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The store is local, so it is closed when this returns and the caller may edit or replace the
    // file at once.
    void WriteProgress() {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 78428));
        ASSERT_TRUE(store.SetFloat("PlayerLevelPoints", 25000000.0f));
        ASSERT_TRUE(store.SetInt("PlayerLevel", 120));
        ASSERT_TRUE(store.SetInt("MisteryBox", 3));
    }
    // A copy of the closed store file (SQLite has checkpointed its journal into it on close).
    void CopyStoreTo(const fs::path& to) { fs::copy_file(path_, to, fs::copy_options::overwrite_existing); }
    // Counts lines instead of looking for one, so a test can tell a single report from a repeated
    // one. The log is shared by every store a test opens, so a report by an earlier run would be
    // counted too.
    long LinesWith(const std::string& fragment) const {
        return std::count_if(log_.Lines().begin(), log_.Lines().end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }

    Log log_;
    fs::path folder_;
    fs::path path_;
};

struct DeletionCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* sql;
};

// Deleting rows, with or without the manifest row, never leaves a key that reads as never written.
const DeletionCase kDeletions[] = {
    {"OneRow", "DELETE FROM saved_values WHERE key = 'PlayerLevel'"},
    {"RowAndManifest", "DELETE FROM saved_values WHERE key = 'PlayerLevel'; DELETE FROM saved_manifest"},
    {"RowAndManifestCountFixed",
     "DELETE FROM saved_values WHERE key = 'PlayerLevel'; UPDATE saved_manifest SET rows = rows - 1"},
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const DeletionCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from ManifestTest.
class DeletionTest : public ManifestTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(DeletionTest, DeletedRowIsKnownAsLostAndReportedOnce) {
    WriteProgress();
    Exec(GetParam().sql);
    SqliteSavedStore store(path_, log_);
    EXPECT_FALSE(store.HasKey("PlayerLevel"));
    EXPECT_TRUE(store.LostToTamper("PlayerLevel"));
    // The event count stays for the life of the store, while TakeNotices hands over what is new
    // and resets it, hence 1 and then 0 below.
    EXPECT_EQ(store.TamperEvents(), 1);
    EXPECT_EQ(store.TakeNotices().tampered, 1);
    EXPECT_EQ(store.TakeNotices().tampered, 0) << "each detection is told once";
    EXPECT_EQ(store.GetInt("Coins", 0), 78428) << "the rows that are there still read";
    EXPECT_FALSE(store.LostToTamper("Coins"));
    // Once the game writes the key again it is an ordinary key, and the next run finds nothing amiss.
    ASSERT_TRUE(store.SetInt("PlayerLevel", 120));
    EXPECT_FALSE(store.LostToTamper("PlayerLevel"));
    // Opened while the first store is still open, so it sees just what that store has committed.
    // Weather was never written, and it must not read as lost because of a deletion already dealt
    // with.
    SqliteSavedStore next(path_, log_);
    EXPECT_EQ(next.TamperEvents(), 0);
    EXPECT_FALSE(next.LostToTamper("Weather"));
}

INSTANTIATE_TEST_SUITE_P(Deletions, DeletionTest, ::testing::ValuesIn(kDeletions),
                         [](const ::testing::TestParamInfo<DeletionCase>& info) { return info.param.name; });

// The untouched case: without it, a store that reported tampering at every start would pass many
// of the checks in this file.
TEST_F(ManifestTest, NeverWrittenKeysAreNotLost) {
    WriteProgress();
    SqliteSavedStore store(path_, log_);
    EXPECT_FALSE(store.LostToTamper("Weather"));
    EXPECT_FALSE(store.LostToTamper("PlayerLevel"));
    EXPECT_EQ(store.TamperEvents(), 0);
    EXPECT_FALSE(store.TakeNotices().Any());
}

TEST_F(ManifestTest, RowFromAnOlderCopyIsFound) {
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 90000));
    }
    // Taken between the two runs, so the copy holds Coins = 90000 under the same key file that the
    // later writes use.
    CopyStoreTo(folder_ / "old.db");
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 120));
        ASSERT_TRUE(store.SetInt("MisteryBox", 1));
    }
    // Value, mac and gen move together, so the row put back is one the store itself wrote earlier,
    // not a forged one. Coins goes from 120 back to 90000 while the rest of the file stays at the
    // newer state.
    Exec("ATTACH '" + (folder_ / "old.db").string() + "' AS old;"
         " UPDATE saved_values SET (value, mac, gen) = (SELECT value, mac, gen FROM old.saved_values"
         " WHERE key = 'Coins') WHERE key = 'Coins'");
    SqliteSavedStore store(path_, log_);
    EXPECT_EQ(store.TamperEvents(), 1);
    EXPECT_EQ(LinesWith("removed or replaced"), 1);
}

TEST_F(ManifestTest, OlderCopyOfTheWholeFileIsFound) {
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 90000));
    }
    CopyStoreTo(folder_ / "backup.db");
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", 120));
    }
    CopyStoreTo(folder_ / "spent.db");
    // Only save.db goes back to the 90000 state. The key and generation files beside it stay as
    // the later run left them, so the database is consistent in itself but older than its
    // surroundings.
    fs::copy_file(folder_ / "backup.db", path_, fs::copy_options::overwrite_existing);
    SqliteSavedStore store(path_, log_);
    EXPECT_EQ(store.TamperEvents(), 1);
    EXPECT_EQ(LinesWith("put back from a copy"), 1);
    EXPECT_EQ(store.TakeNotices().tampered, 1);
}

TEST_F(ManifestTest, MissingGenerationFileIsFound) {
    WriteProgress();
    ASSERT_TRUE(fs::exists(folder_ / "save.gen"));
    fs::remove(folder_ / "save.gen");
    SqliteSavedStore store(path_, log_);
    EXPECT_EQ(store.TamperEvents(), 1);
    EXPECT_TRUE(store.LostToTamper("PlayerLevel") == false) << "a present key is never lost";
    // Weather was never written, yet it counts as lost here: with the generation file gone, a
    // missing key cannot be told from a removed one. With that file in place the same key is not
    // lost.
    EXPECT_TRUE(store.LostToTamper("Weather"));
}

TEST_F(ManifestTest, EmptiedFileStartsFreshAndSaysSo) {
    WriteProgress();
    std::ofstream(path_, std::ios::trunc).close();
    // The journal files belong to the old content and must not meet the emptied database. Removing
    // one that does not exist is no error.
    fs::remove(path_.string() + "-wal");
    fs::remove(path_.string() + "-shm");
    SqliteSavedStore store(path_, log_);
    EXPECT_TRUE(log_.Contains("Saved state file was empty (0 bytes)"));
    EXPECT_EQ(store.GetInt("Coins", 10000), 10000);
    ASSERT_TRUE(store.SetInt("Coins", 5));
    SqliteSavedStore next(path_, log_);
    EXPECT_EQ(next.GetInt("Coins", 0), 5);
    EXPECT_EQ(next.TamperEvents(), 0);
}

// ---- files of the first format ----

// The first format, written as its documentation describes it: plain values, one keyed BLAKE2b tag per
// row over the key, the type and the bytes, with the raw install secret as the key.
std::string LegacyTag(const std::string& secret, const std::string& key, int type, const std::string& bytes) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), 32);
    auto addLength = [&](std::size_t n) {
        // Lowest byte first whatever the machine's own order: the length 5 of "Coins" is hashed as
        // 05 00 00 00.
        unsigned char b[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                              static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
        crypto_generichash_update(&state, b, 4);
    };
    addLength(key.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    const auto t = static_cast<unsigned char>(type);
    crypto_generichash_update(&state, &t, 1);
    addLength(bytes.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string tag(32, '\0');
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(tag.data()), tag.size());
    return tag;
}

// Makes the text for SQLite's x'...' blob literals. The loop variable is unsigned because a byte
// such as 0x80 could otherwise be negative and index outside the digits; 0x5C gives 5 and 12, so
// "5c".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class LegacyTest : public ManifestTest {
protected:
    void WriteLegacyStore() {
        ASSERT_GE(sodium_init(), 0);
        std::string secret(32, '\0');
        randombytes_buf(secret.data(), secret.size());
        // The secret has to be on disk before a store opens the folder, or the tags below could
        // not be checked against it. The temporary stream is closed at the end of the statement.
        std::ofstream(folder_ / "save.key", std::ios::binary) << secret;
        struct Row {
            std::string key;
            int type;
            std::string bytes;
        };
        // The explicit length 4 keeps the zero bytes, at which a plain literal would be cut off.
        // Numbers are stored lowest byte first: 5C 32 01 00 is 0x0001325C, or 78428, and 00 00 80
        // 3F is the float 1.0.
        const std::vector<Row> rows = {{"Coins", 1, std::string("\x5C\x32\x01\x00", 4)},
                                       {"PlayerLevel", 1, std::string("\x0C\x00\x00\x00", 4)},
                                       {"PlayerName", 3, "Drifter42"},
                                       {"MusicVolume", 2, std::string("\x00\x00\x80\x3F", 4)}};
        std::string sql =
            "PRAGMA journal_mode = WAL; PRAGMA application_id = 1397574476; PRAGMA user_version = 1;"
            " CREATE TABLE saved_values (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
            " value BLOB NOT NULL, mac BLOB NOT NULL) WITHOUT ROWID;";
        for (const Row& r : rows) {
            sql += " INSERT INTO saved_values VALUES ('" + r.key + "', " + std::to_string(r.type) + ", x'" +
                   Hex(r.bytes) + "', x'" + Hex(LegacyTag(secret, r.key, r.type, r.bytes)) + "');";
        }
        // One row edited under the first format stays untrusted after the upgrade.
        sql += " INSERT INTO saved_values VALUES ('MisteryBox', 1, x'FFFFFF00', x'" +
               Hex(LegacyTag(secret, "MisteryBox", 1, std::string("\x01\x00\x00\x00", 4))) + "');";
        // MisteryBox holds FF FF FF 00, or 16777215, under a tag computed for the value 1, so its
        // check must fail.
        Exec(sql);
    }
    // Each intact row is read with a default that differs from its value, so a dropped row cannot
    // pass. MisteryBox is the reverse: getting the default 0 shows the edited number was not
    // believed.
    void ExpectLegacyValues(const SqliteSavedStore& store) {
        EXPECT_EQ(store.GetInt("Coins", 10000), 78428);
        EXPECT_EQ(store.GetInt("PlayerLevel", 0), 12);
        EXPECT_EQ(store.GetString("PlayerName", ""), "Drifter42");
        EXPECT_EQ(store.GetFloat("MusicVolume", 0.0f), 1.0f);
        EXPECT_EQ(store.GetInt("MisteryBox", 0), 0);
    }
};

TEST_F(LegacyTest, FirstFormatFileIsUpgradedWithEveryValueKept) {
    WriteLegacyStore();
    {
        SqliteSavedStore store(path_, log_);
        ExpectLegacyValues(store);
        EXPECT_EQ(store.TamperEvents(), 1);
        EXPECT_TRUE(log_.Contains("integrity check: MisteryBox"));
        EXPECT_TRUE(log_.Contains("upgraded"));
    }
    SqliteSavedStore reopened(path_, log_);
    ExpectLegacyValues(reopened);
    // The edited row was counted in the run that upgraded the file. It still reads as its default,
    // but is not reported a second time.
    EXPECT_EQ(reopened.TamperEvents(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Looks past the store at the raw column for the four plain bytes of 78428; a count of 0 means
    // no row holds them as they are.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM saved_values WHERE value = x'5C320100'", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0) << "the balance is still in the clear after the upgrade";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
}  // namespace smk
