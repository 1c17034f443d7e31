// Faults of the file system and of the file itself, each with a clear log line and no crash: a file that
// is not a database or is corrupt is moved aside and a fresh store starts; a store that cannot be written
// keeps the values in memory and commits them with the next write that works; a second process waits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

// With 40 characters each, the values alone take 400 * 40 = 16000 bytes. Keys and row overhead
// push the file past the four 4096-byte blocks that MakeDamagedStore asserts.
constexpr int kKeysForSeveralPages = 400;
constexpr std::size_t kLargeValueBytes = 64 * 1024;
// Must stay shorter than the time the store is willing to wait for a lock, or the second-process
// test would fail.
constexpr int kLockHoldMs = 400;
constexpr int kMicrosPerMs = 1000;
constexpr const char* kUnwritableStore = "/proc/smokeline-no-such-folder/save.db";

// Replaces the whole file. The stream closes on return, so the bytes are written out before the
// caller opens a store on them.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool AllDigits(std::string_view text) {
    // Empty text is refused, so a name that ends in a bare "-" does not pass as numbered.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// stem + ".corrupt-" + YYYYMMDD + "-" + HHMMSS, optionally followed by "-" and a number.
bool IsAsideName(std::string_view name, std::string_view stem) {
    const std::string prefix = std::string(stem) + ".corrupt-";
    constexpr std::size_t kDateDigits = 8;
    constexpr std::size_t kTimeDigits = 6;
    // substr cuts a shorter name short instead of throwing, so such a name just fails the
    // comparison.
    if (name.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = name.substr(prefix.size());
    // At least 8 + 1 + 6 = 15 characters must follow the prefix. The size is tested first, so the
    // index is within range. Only digits are checked, not a real calendar date:
    // save.db.corrupt-00000000-000000 passes.
    if (rest.size() < kDateDigits + 1 + kTimeDigits || rest[kDateDigits] != '-') return false;
    if (!AllDigits(rest.substr(0, kDateDigits)) || !AllDigits(rest.substr(kDateDigits + 1, kTimeDigits))) return false;
    std::string_view extra = rest.substr(kDateDigits + 1 + kTimeDigits);
    return extra.empty() || (extra[0] == '-' && AllDigits(extra.substr(1)));
}

// Opens no store itself: each test first prepares the file, the folder or a limit and then opens
// its own store on path_.
class FaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.ClearSinks();
        std::string pattern = (fs::temp_directory_path() / "smk-faults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "save.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Directory order is unspecified, so callers rely on the count, and on the first entry only
    // when there is exactly one.
    std::vector<fs::path> AsideFiles(const std::string& stem) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (IsAsideName(entry.path().filename().string(), stem)) found.push_back(entry.path());
        }
        return found;
    }

    Log log_;
    fs::path folder_;
    fs::path path_;
};

// ---- corrupt files ----

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& store, Log& log)> make;
};

void MakeGarbage(const fs::path& store, Log&) {
    std::string bytes(8192, '\0');
    // A fixed formula makes the same bytes on every run: i = 0 gives 13, and i = 1 gives 7932 &
    // 0xFF = 252.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u + 13u) & 0xFFu);
    WriteFile(store, bytes);
}

// The test later expects the default of 10000 for Coins, so nothing in this text may be taken as a
// saved value.
void MakeText(const fs::path& store, Log&) { WriteFile(store, "Coins=99999999\nPlayerLevel=9999\n"); }

void MakeForeignTable(const fs::path& store, Log&) {
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db);
    // This is a valid SQLite file with a table called saved_values but a different column, so
    // checking that the file is a database would not be enough to reject it.
    sqlite3_exec(db, "CREATE TABLE saved_values (something_else TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A real store whose inner pages were overwritten, as a disk or copy fault would leave it.
void MakeDamagedStore(const fs::path& store, Log& log) {
    {
        // The inner block destroys the store before its file is read back and changed.
        SqliteSavedStore good(store, log);
        for (int i = 0; i < kKeysForSeveralPages; ++i) good.SetString("Key" + std::to_string(i), std::string(40, 'x'));
    }
    std::string bytes = ReadFile(store);
    // Guarantees that the range filled below, which ends at byte 12288, lies inside the file.
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Overwrites bytes 4112 to 12287. The first 4096 bytes, SQLite's file header among them, stay
    // whole, so the file still looks like a database at its start and the damage lies further in.
    std::fill(bytes.begin() + 4096 + 16, bytes.begin() + 3 * 4096, '\xA5');
    WriteFile(store, bytes);
}

const BadFileCase kBadFiles[] = {
    {"Garbage", MakeGarbage},
    {"TextFile", MakeText},
    {"DatabaseOfAnotherShape", MakeForeignTable},
    {"DamagedPages", MakeDamagedStore},
};

// gtest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class BadFileTest : public FaultsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, IsMovedAsideAndAFreshStoreStarts) {
    // A separate log takes what the preparation writes, so log_ holds only messages from the
    // stores under test.
    Log quiet;
    quiet.ClearSinks();
    GetParam().make(path_, quiet);
    std::string badBytes = ReadFile(path_);

    {
        SqliteSavedStore store(path_, log_);
        EXPECT_TRUE(store.IsAvailable());
        EXPECT_TRUE(log_.Contains("moved aside")) << GetParam().name;
        // The DamagedPages case did write Key1, so this shows that the fresh store starts empty
        // and carries nothing over.
        EXPECT_FALSE(store.HasKey("Key1"));
        EXPECT_EQ(store.GetInt("Coins", 10000), 10000);
        EXPECT_TRUE(store.SetInt("Coins", 25));
    }
    std::vector<fs::path> aside = AsideFiles("save.db");
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure prints the message and not kilobytes of binary
    // data.
    EXPECT_TRUE(ReadFile(aside[0]) == badBytes) << "the file moved aside is not the file that was found";
    EXPECT_TRUE(log_.Contains(aside[0].filename().string()));

    SqliteSavedStore reopened(path_, log_);
    EXPECT_EQ(reopened.GetInt("Coins", 0), 25);
    // Still one file: reopening accepted the fresh store and did not move it aside in turn.
    EXPECT_EQ(AsideFiles("save.db").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST_F(FaultsTest, SecondCorruptionOnTheSameSecondGetsItsOwnName) {
    MakeGarbage(path_, log_);
    { SqliteSavedStore store(path_, log_); }
    MakeGarbage(path_, log_);
    { SqliteSavedStore store(path_, log_); }
    // Both openings usually fall within one second and so share a timestamp. Without the numbered
    // ending that IsAsideName allows, the second file could overwrite the first.
    EXPECT_EQ(AsideFiles("save.db").size(), 2u);
}

TEST_F(FaultsTest, KeyFileOfTheWrongSizeIsReplaced) {
    WriteFile(folder_ / "save.key", "short");
    SqliteSavedStore store(path_, log_);
    EXPECT_TRUE(log_.Contains("key file has the wrong size"));
    // "short" is 5 bytes, while a key file holds 32. The old file is kept under an aside name, as
    // a bad database is.
    EXPECT_EQ(ReadFile(folder_ / "save.key").size(), 32u);
    EXPECT_EQ(AsideFiles("save.key").size(), 1u);
    ASSERT_TRUE(store.SetInt("Coins", 3));
    EXPECT_EQ(store.GetInt("Coins", 0), 3);
}

// ---- stores that cannot be written ----

// Under /proc nothing can be created, not even by root, so this holds wherever the tests run.
TEST_F(FaultsTest, StoreThatCannotBeOpenedReportsAndKeepsGoing) {
    SqliteSavedStore store(kUnwritableStore, log_);
    EXPECT_FALSE(store.IsAvailable());
    EXPECT_TRUE(log_.Contains("Saved state could not be opened"));
    EXPECT_EQ(store.GetInt("Coins", 10000), 10000);

    // False means not committed, not lost: the reads below return the new values from memory
    // instead of their defaults.
    EXPECT_FALSE(store.SetInt("Coins", 12000));
    EXPECT_FALSE(store.SetString("PlayerName", "Drifter3"));
    EXPECT_EQ(store.GetInt("Coins", 10000), 12000);
    EXPECT_EQ(store.GetString("PlayerName", ""), "Drifter3");
    EXPECT_TRUE(store.HasKey("PlayerName"));
    EXPECT_EQ(store.PendingWrites(), 2u);

    // Reports failure as well, yet it clears the held values, so Coins falls back to the read's
    // default.
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("PlayerName"));
    EXPECT_EQ(store.GetInt("Coins", 10000), 10000);
}

// A full disk: the file-size limit makes every write that grows a file fail, for root as well.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. It is ignored before the limit is set, so a write
        // past the limit returns an error that the store can handle.
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so a process without privileges
        // can raise the soft one again in Lift.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { Lift(); }
    void Lift() {
        // The test calls Lift midway and the destructor calls it again; the flag makes the second
        // call do nothing.
        if (lifted_) return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
    bool lifted_ = false;
};

// Used as the limit, this size stops the largest file from growing at all, while smaller files can
// still grow up to it.
rlim_t LargestFileSize(const fs::path& folder) {
    rlim_t largest = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        largest = std::max<rlim_t>(largest, static_cast<rlim_t>(entry.file_size()));
    }
    return largest;
}

TEST_F(FaultsTest, FailedWriteIsHeldInMemoryAndCommittedWithTheNextWrite) {
    const std::string bigName(kLargeValueBytes, 'n');
    {
        SqliteSavedStore store(path_, log_);
        // One write that works comes first, so the folder holds real store files to measure.
        ASSERT_TRUE(store.SetInt("Coins", 1));
        // Declared after the store and so destroyed before it: the limit is lifted before the
        // store closes, even if an assertion leaves the block early.
        FileSizeLimit full(LargestFileSize(folder_));

        EXPECT_FALSE(store.SetString("PlayerName", bigName));
        EXPECT_TRUE(log_.Contains("Saved state write failed for PlayerName"));
        EXPECT_EQ(store.GetString("PlayerName", ""), bigName);
        EXPECT_FALSE(store.SetInt("Coins", 2));
        // Memory wins over the file, which still holds the committed 1.
        EXPECT_EQ(store.GetInt("Coins", 0), 2);
        EXPECT_EQ(store.PendingWrites(), 2u);
        // Two writes failed but only one line may say so, so a game that keeps saving on a full
        // disk does not flood its log.
        EXPECT_EQ(std::count_if(log_.Lines().begin(), log_.Lines().end(),
                                [](const std::string& l) { return l.find("write failed") != std::string::npos; }),
                  1);

        full.Lift();
        // Writing a third key commits the two held ones with it, taking PendingWrites from 2 to 0.
        EXPECT_TRUE(store.SetInt("MisteryBox", 4));
        EXPECT_EQ(store.PendingWrites(), 0u);
        EXPECT_TRUE(log_.Contains("Saved state writes work again"));
    }
    // A new store has no held values, so all three reads must come from the file.
    SqliteSavedStore reopened(path_, log_);
    EXPECT_EQ(reopened.GetString("PlayerName", ""), bigName);
    EXPECT_EQ(reopened.GetInt("Coins", 0), 2);
    EXPECT_EQ(reopened.GetInt("MisteryBox", 0), 4);
}

// A folder and file without write permission. Root ignores permission bits, so this case only means
// something for a normal user; the two cases above make writes fail for root as well.
TEST_F(FaultsTest, ReadOnlyFolderReportsAndKeepsGoing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through read-only modes; covered by the two tests above";
    {
        SqliteSavedStore store(path_, log_);
        // Creates the files while the folder is still writable; the second store then finds an
        // existing save that it cannot change.
        ASSERT_TRUE(store.SetInt("Coins", 1));
    }
    for (const auto& entry : fs::directory_iterator(folder_)) fs::permissions(entry.path(), fs::perms::owner_read);
    // Without write permission no new file can be created in the folder. The execute bit stays
    // because paths inside it could not be resolved otherwise.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    {
        SqliteSavedStore store(path_, log_);
        EXPECT_FALSE(store.SetInt("Coins", 2));
        EXPECT_EQ(store.GetInt("Coins", 0), 2);
        // Matches only the words that the open and write messages share, so a report of either
        // kind passes.
        EXPECT_TRUE(log_.Contains("Saved state"));
    }
    // Restored so that TearDown can delete the files, which needs write permission on the folder.
    fs::permissions(folder_, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(folder_)) fs::permissions(entry.path(), fs::perms::owner_all);
}

// ---- a second process ----

TEST_F(FaultsTest, SecondProcessWaitsForTheLockInsteadOfFailing) {
    { SqliteSavedStore create(path_, log_); }
    // The child reports through this pipe once it has tried for the lock. Without it the parent
    // might write first, and the test would pass without any waiting.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds the write lock for a while, as another instance of the game saving would.
        sqlite3* db = nullptr;
        // Opened after the fork, since an SQLite connection must not be carried into a child
        // process.
        sqlite3_open(path_.c_str(), &db);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the first
        // statement needed it.
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char signal = rc == SQLITE_OK ? 'L' : 'F';
        (void)!::write(ready[1], &signal, 1);
        ::usleep(kLockHoldMs * kMicrosPerMs);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    // Blocks until the child reports. The parent has closed its own write end, so a child that
    // dies early gives a read of 0 and a failed assertion instead of a hang.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ASSERT_EQ(signal, 'L');
    ::close(ready[0]);

    SqliteSavedStore store(path_, log_);
    // Runs while the child sleeps with the lock, so success means the write waited for the lock.
    // Zero pending writes below shows that it was committed and not just held in memory.
    EXPECT_TRUE(store.SetInt("Coins", 77));
    EXPECT_EQ(store.PendingWrites(), 0u);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_FALSE(log_.Contains("failed"));
    SqliteSavedStore reopened(path_, log_);
    EXPECT_EQ(reopened.GetInt("Coins", 0), 77);
}

}  // namespace
}  // namespace smk
